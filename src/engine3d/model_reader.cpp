#include "engine3d/model_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine3d/model_builder.h"

namespace {

constexpr int token_capacity      = 4000;  // tokens of one line, and fields of one material name
constexpr int list_point_capacity = 1999;  // points the shared vertex and normal lists hold per model
constexpr int face_row_capacity   = 2499;  // "f" lines the working face rows hold per model
constexpr int face_index_capacity = 2495;  // indices of one face
constexpr std::size_t shown_token = 40;    // characters of a bad token quoted in a message

// A malformed file: where, and what is wrong. Thrown inside the reader and turned into its one line.
struct Rejection {
    long line;  // 0 when the fault is in the file as a whole
    std::string problem;
};

// A token as it can be shown inside a one-line message: control characters spelled out, long ones cut.
std::string quoted(std::string_view token) {
    std::string shown     = "\"";
    const char* const hex = "0123456789abcdef";
    for (std::size_t i = 0; i < token.size() && i < shown_token; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c >= 0x7f) {
            shown += "\\x";
            shown += hex[c >> 4];
            shown += hex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (token.size() > shown_token) {
        shown += "...";
    }
    return shown + "\"";
}

// Splits like std::getline with a delimiter: "a  b" gives "a", "", "b"; a trailing delimiter gives no empty
// last piece, and an empty text gives nothing.
template <typename Visit>
void split_at(std::string_view text, char delimiter, Visit visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        start = end + 1;
    }
}

// The whole-number conversion of the standard library: leading white space, an optional sign and decimal
// digits, anything after them ignored.
int whole_number(std::string_view token, long line) {
    const std::string text(token);
    const char* begin = text.c_str();
    char* end         = nullptr;
    errno             = 0;
    const long value  = std::strtol(begin, &end, 10);
    if (end == begin) {
        throw Rejection{line, quoted(token) + " is not a whole number"};
    }
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw Rejection{line, quoted(token) + " is out of range"};
    }
    return static_cast<int>(value);
}

// The real-number conversion of the standard library, read as a double and stored as a float. A value a float
// cannot hold, infinity and not-a-number are out of range for a model.
float real_number(std::string_view token, long line) {
    const std::string text(token);
    const char* begin  = text.c_str();
    char* end          = nullptr;
    errno              = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin) {
        throw Rejection{line, quoted(token) + " is not a number"};
    }
    if (errno == ERANGE || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        throw Rejection{line, quoted(token) + " is out of range"};
    }
    return static_cast<float>(value);
}

// The kind a "usemtl" kind word names; none for a word that names no kind.
FaceKind kind_named(std::string_view word) {
    static const std::pair<std::string_view, FaceKind> kinds[] = {
        {"doublesided", FaceKind::doublesided},
        {"singlesided", FaceKind::singlesided},
        {"line", FaceKind::line},
        {"bob", FaceKind::bob},
        {"singlebob", FaceKind::singlebob},
        {"stencil", FaceKind::stencil},
        {"bigline", FaceKind::bigline},
    };
    for (const auto& kind : kinds) {
        if (kind.first == word) {
            return kind.second;
        }
    }
    return FaceKind::none;
}

// Everything one call reads, and the reader's state, reset for every model.
class ModelReader {
public:
    explicit ModelReader(Model& model) : model_(model) {}

    void read_obj(std::string_view text) { read_lines(text, &ModelReader::obj_token); }
    void check_faces_against_vertices() const;
    void check_something_read() const;
    void read_mtl(std::string_view text) { read_lines(text, &ModelReader::mtl_token); }
    void check_faces_against_materials(const std::string& obj_path) const;
    void build() const { build_model(read_, model_); }

private:
    using TokenAction = void (ModelReader::*)(std::string_view token);

    void read_lines(std::string_view text, TokenAction action);
    void read_line(std::string_view line, TokenAction action);
    int reread_line();
    std::string_view position(int p) const;
    float real_at(int p, const char* keyword, int needed) const;
    int split_name(std::string_view name);
    int material_number(std::string_view token) const;

    void obj_token(std::string_view token);
    void mtl_token(std::string_view token);
    void use_material();
    void add_point(std::vector<Point3>& list, const char* keyword, const char* plural);
    void add_face();

    Model& model_;
    long line_number_ = 0;
    std::vector<std::string_view> line_tokens_;

    // Each keyword action copies the line's tokens here once per line; a second keyword on the same line
    // finds them already read and works on what the first action left. It grows to the longest line read.
    std::vector<std::string_view> token_buffer_;
    int filled_  = 0;  // positions of token_buffer_ written on this line; the rest count as missing
    bool reread_ = false;

    int current_material_  = 0;
    FaceKind current_kind_ = FaceKind::none;
    int current_picture_   = 0;

    ReadModel read_;
    int split_face_count_ = 0;  // records the faces will take once bob faces are split
};

void ModelReader::read_lines(std::string_view text, TokenAction action) {
    line_number_ = 0;
    split_at(text, '\n', [&](std::string_view line) { read_line(line, action); });
}

void ModelReader::read_line(std::string_view line, TokenAction action) {
    ++line_number_;
    line_tokens_.clear();
    split_at(line, ' ', [&](std::string_view token) {
        if (line_tokens_.size() == static_cast<std::size_t>(token_capacity)) {
            throw Rejection{line_number_, "more than " + std::to_string(token_capacity) + " tokens on the line"};
        }
        line_tokens_.push_back(token);
    });
    filled_ = 0;
    reread_ = false;
    for (std::string_view token : line_tokens_) {
        (this->*action)(token);
    }
}

// The keyword actions' reading of the line; only the first one on a line gets its tokens.
int ModelReader::reread_line() {
    if (reread_) {
        return 0;
    }
    reread_ = true;
    if (token_buffer_.size() < line_tokens_.size()) {
        token_buffer_.resize(line_tokens_.size());
    }
    std::copy(line_tokens_.begin(), line_tokens_.end(), token_buffer_.begin());
    filled_ = std::max(filled_, static_cast<int>(line_tokens_.size()));
    return static_cast<int>(line_tokens_.size());
}

std::string_view ModelReader::position(int p) const {
    return p < filled_ ? token_buffer_[p] : std::string_view();
}

float ModelReader::real_at(int p, const char* keyword, int needed) const {
    if (p >= filled_) {
        throw Rejection{line_number_, std::string("\"") + keyword + "\" needs " +
                                          (needed == 1 ? "a number" : std::to_string(needed) + " numbers")};
    }
    return real_number(token_buffer_[p], line_number_);
}

// Splits a material name at "_" into token positions 0, 1, 2, ...; returns the number of fields.
int ModelReader::split_name(std::string_view name) {
    int fields = 0;
    split_at(name, '_', [&](std::string_view field) {
        if (fields == token_capacity) {
            throw Rejection{line_number_, "material name with more than " + std::to_string(token_capacity) + " fields"};
        }
        if (static_cast<std::size_t>(fields) == token_buffer_.size()) {
            token_buffer_.emplace_back();
        }
        token_buffer_[fields++] = field;
    });
    filled_ = std::max(filled_, fields);
    return fields;
}

int ModelReader::material_number(std::string_view token) const {
    const int number = whole_number(token, line_number_);
    const int last   = std::min(material_row_capacity, model_.material_capacity) - 1;
    if (number < 0 || number > last) {
        throw Rejection{line_number_, "material number " + std::to_string(number) + " is out of range (0 to " +
                                          std::to_string(last) + ")"};
    }
    return number;
}

void ModelReader::obj_token(std::string_view token) {
    if (token == "usemtl") {
        use_material();
    } else if (token == "v") {
        add_point(read_.vertices, "v", "vertices");
    } else if (token == "vn") {
        add_point(read_.normals, "vn", "normals");
    } else if (token == "s") {
        reread_line();
    } else if (token == "f") {
        add_face();
    }
}

// A material name carries the material number, the kind of the faces that follow and the bob picture, as
// prefix_number_kind_picture. A field the name does not have takes nothing from earlier lines: the number
// and the picture count as 0, and the kind stays as it is.
void ModelReader::use_material() {
    reread_line();
    const int fields  = split_name(position(1));
    current_material_ = fields > 1 ? material_number(token_buffer_[1]) : 0;
    if (fields > 2) {
        const FaceKind kind = kind_named(token_buffer_[2]);
        if (kind != FaceKind::none) {
            current_kind_ = kind;  // an unknown word keeps the kind of the last name
        }
    }
    current_picture_ = fields > 3 ? whole_number(token_buffer_[3], line_number_) : 0;
}

void ModelReader::add_point(std::vector<Point3>& list, const char* keyword, const char* plural) {
    reread_line();
    const Point3 point{real_at(1, keyword, 3), real_at(2, keyword, 3), real_at(3, keyword, 3)};
    const int limit = std::min(list_point_capacity, model_.entries_per_table - 1);
    if (static_cast<int>(list.size()) == limit) {
        throw Rejection{line_number_, "more than " + std::to_string(limit) + " " + plural};
    }
    list.push_back(point);
}

// Every token is split at "/": part 0 is the vertex index, part 2 the normal index, the rest is ignored.
// A part that is the keyword itself is skipped without being numbered.
void ModelReader::add_face() {
    const int tokens = reread_line();
    const int limit  = std::min(face_row_capacity, model_.entries_per_table - 1);
    if (static_cast<int>(read_.faces.size()) == limit) {
        throw Rejection{line_number_, "more than " + std::to_string(limit) + " faces"};
    }
    ReadFace face{line_number_,
                  current_material_,
                  current_kind_,
                  current_picture_,
                  read_.vertex_indices.size(),
                  0,
                  read_.normal_indices.size(),
                  0};
    for (int t = 0; t < tokens; ++t) {
        int part = 0;
        split_at(token_buffer_[t], '/', [&](std::string_view piece) {
            if (piece == "f") {
                return;
            }
            if (part == 0) {
                if (face.vertex_count == face_index_capacity) {
                    throw Rejection{line_number_,
                                    "face with more than " + std::to_string(face_index_capacity) + " indices"};
                }
                read_.vertex_indices.push_back(whole_number(piece, line_number_));
                ++face.vertex_count;
            } else if (part == 2) {
                read_.normal_indices.push_back(whole_number(piece, line_number_));
                ++face.normal_count;
            }
            ++part;
        });
    }
    if (face.vertex_count == 0) {
        throw Rejection{line_number_, "face has no vertex index"};
    }
    const int records = face.kind == FaceKind::bob ? face.vertex_count : 1;
    if (split_face_count_ + records > model_.entries_per_table - 1) {
        throw Rejection{line_number_, "more than " + std::to_string(model_.entries_per_table - 1) +
                                          " faces once bob faces are split"};
    }
    split_face_count_ += records;
    read_.faces.push_back(face);
}

void ModelReader::check_faces_against_vertices() const {
    const int count = static_cast<int>(read_.vertices.size());
    for (const ReadFace& face : read_.faces) {
        for (int j = 0; j < face.vertex_count; ++j) {
            const int index = read_.vertex_indices[face.first_vertex + j];
            if (index < 1 || index > count) {
                throw Rejection{face.line,
                                "face vertex index " + std::to_string(index) + " is out of range (" +
                                    (count == 0 ? std::string("no vertices") : "1 to " + std::to_string(count)) + ")"};
            }
        }
    }
}

// Lines of a text that is not a model at all (random bytes, a picture saved under the wrong name) hold no
// keyword, so the whole file reads as nothing.
void ModelReader::check_something_read() const {
    if (read_.vertices.empty() && read_.faces.empty()) {
        throw Rejection{0, "no vertex and no face in the file"};
    }
}

void ModelReader::mtl_token(std::string_view token) {
    if (token == "newmtl") {
        reread_line();
        split_name(position(1));
        // "Default", and any name but "mat N", selects material 0.
        if (position(0) == "mat" && position(1) != "Default") {
            current_material_      = material_number(position(1));
            read_.highest_material = std::max(read_.highest_material, current_material_);
        } else {
            current_material_ = 0;
        }
    }
    Material& row = read_.material_rows[current_material_];
    row.number    = static_cast<float>(current_material_);
    if (token == "Kd") {
        reread_line();
        row.diffuse[0] = real_at(1, "Kd", 3);
        row.diffuse[1] = real_at(2, "Kd", 3);
        row.diffuse[2] = real_at(3, "Kd", 3);
    } else if (token == "d") {
        reread_line();
        row.dissolve[0] = real_at(1, "d", 1);
    } else if (token == "Ks" || token == "Ka") {
        // Specular and ambient colours are held to the same form as any colour, but no face is lit by them, so
        // they are not kept.
        reread_line();
        const char* keyword = token == "Ks" ? "Ks" : "Ka";
        for (int p = 1; p <= 3; ++p) {
            real_at(p, keyword, 3);
        }
    }
}

// The materials come from the ".mtl" file, so a face that uses one beyond them is a fault of that file: it lost
// or never had the material. The message names the face's line as well.
void ModelReader::check_faces_against_materials(const std::string& obj_path) const {
    for (const ReadFace& face : read_.faces) {
        if (face.material > read_.highest_material) {
            throw Rejection{0, "material " + std::to_string(face.material) + ", used at " + obj_path + ":" +
                                   std::to_string(face.line) + ", is beyond the file's materials (0 to " +
                                   std::to_string(read_.highest_material) + ")"};
        }
    }
}

enum class FileRead { read, missing, unreadable };

// A folder or a device in place of the file opens but cannot be read; the stream then throws from inside the
// iterator, which is taken here as a file that cannot be read.
FileRead read_file(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return FileRead::missing;
    }
    try {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return FileRead::unreadable;
    }
    return file.bad() ? FileRead::unreadable : FileRead::read;
}

void reject(const std::string& file, const Rejection& rejection, Model& model, std::ostream& out) {
    clear_model(model);
    out << file;
    if (rejection.line > 0) {
        out << ":" << rejection.line;
    }
    out << ": " << rejection.problem << std::endl;
}

}  // namespace

void clear_model(Model& model) {
    model.vertices[0] = Point3{};
    model.normals[0]  = Point3{};
    for (FaceTable* table : {&model.faces, &model.normal_faces, &model.file_faces, &model.file_normal_faces}) {
        (*table)[0] = Face{};
    }
    model.materials[0]      = Material{};
    model.face_count        = 0;
    model.normal_face_count = 0;
    model.index_store.clear();
}

bool read_model(const std::string& base_path, const std::string* obj_text, const std::string* mtl_text, Model& model,
                std::ostream& out) {
    clear_model(model);
    const std::string obj_path = base_path + ".obj";
    const std::string mtl_path = base_path + ".mtl";
    std::string file           = obj_path;
    try {
        ModelReader reader(model);
        if (obj_text != nullptr) {
            reader.read_obj(*obj_text);
            reader.check_faces_against_vertices();
            reader.check_something_read();
        }
        file = mtl_path;
        if (mtl_text != nullptr) {
            reader.read_mtl(*mtl_text);
        } else if (obj_text != nullptr) {
            throw Rejection{0, "cannot be opened"};
        }
        reader.check_faces_against_materials(obj_path);
        reader.build();
        return true;
    } catch (const Rejection& rejection) {
        reject(file, rejection, model, out);
    } catch (const std::bad_alloc&) {
        reject(base_path, Rejection{0, "out of memory while reading the model"}, model, out);
    }
    return false;
}

bool load_model(const std::string& base_path, Model& model, std::ostream& out) {
    std::string texts[2];
    const std::string* read[2] = {};
    const char* extensions[2]  = {".obj", ".mtl"};
    for (int i = 0; i < 2; ++i) {
        const std::string path = base_path + extensions[i];
        switch (read_file(path, texts[i])) {
            case FileRead::read:
                read[i] = &texts[i];
                break;
            case FileRead::missing:
                break;
            case FileRead::unreadable:
                reject(path, Rejection{0, "cannot be read"}, model, out);
                return false;
        }
    }
    return read_model(base_path, read[0], read[1], model, out);
}
