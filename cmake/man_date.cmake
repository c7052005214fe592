# cmake -DPAGE=FILE -P man_date.cmake: sets the date in the .TH line of the man page FILE to YYYY-MM-DD,
# SOURCE_DATE_EPOCH's date when that is set (string(TIMESTAMP) honours it), else today's, in UTC.
file(READ ${PAGE} text)
string(TIMESTAMP date "%Y-%m-%d" UTC)
string(REGEX REPLACE "(\n|^)(\\.TH [^ \n]+ [^ \n]+ )\"[^\"\n]*\"" "\\1\\2\"${date}\"" text "${text}")
file(WRITE ${PAGE} "${text}")
