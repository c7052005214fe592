#include "command_line/command_line.h"

#include <cctype>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ignite_version.h"

namespace {

// The number a value's text reads as, as CLI11 reads numbers; nothing unless it is finite as a double.
std::optional<double> finite_number(const std::string& text) {
    long double value = 0;
    if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<double>::max()) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

// "seconds from 0 to 172", or "seconds, 0 or more" when there is no upper end.
std::string in_range(const std::string& what, double least, double most) {
    std::ostringstream text;
    if (std::isinf(most)) {
        text << what << ", " << least << " or more";
    } else {
        text << what << " from " << least << " to " << most;
    }
    return text.str();
}

// Ends the option's help with what it takes, in brackets.
void add_to_help(CLI::Option* option, const std::string& takes) {
    option->description(option->get_description() + " (" + takes + ")");
}

// The command whose help a usage error points at: the subcommand being read, if any.
std::string command_name(const CLI::App& app) {
    std::string name = app.get_name();
    for (const CLI::App* sub : app.get_subcommands()) {
        name += " " + sub->get_name();
    }
    return name;
}

// What went wrong, in one line starting in lower case as the project's messages do. CLI11 lists the words it
// could not place backwards and calls an unknown subcommand a missing one; those two are told here instead.
std::string usage_problem(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<std::string> extra = app.remaining(true);
    const bool wants_subcommand          = app.get_require_subcommand_min() > 0 && app.get_subcommands().empty();
    if (wants_subcommand && !extra.empty() && extra.front().rfind('-', 0) != 0) {
        return "unknown subcommand \"" + extra.front() + "\"";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        return "unexpected \"" + CLI::detail::join(extra, " ") + "\"";
    }
    std::string problem = error.what();
    if (problem.size() > 1 && std::isupper(static_cast<unsigned char>(problem[0])) &&
        !std::isupper(static_cast<unsigned char>(problem[1]))) {
        problem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(problem[0])));
    }
    return problem;
}

// Lays out --help-all so that help2man makes a readable manual page of it: the subcommands listed with what
// each does, then a block for each, headed by its command line and a colon, with its options.
class ManualFormatter : public CLI::Formatter {
public:
    // CLI11 from 2.6 on heads a subcommand's help with its bare command line, where earlier versions write
    // "Usage: " before it, as help2man wants it for the manual's synopsis: every version writes it here.
    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string usage       = CLI::Formatter::make_usage(app, std::move(name));
        const std::size_t start = usage.find_first_not_of('\n');
        if (start != std::string::npos && usage.compare(start, 6, "Usage:") != 0) {
            usage.insert(start, "Usage: ");
        }
        return usage;
    }

    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
        std::string out = CLI::Formatter::make_subcommands(app, CLI::AppFormatMode::Normal);
        if (mode == CLI::AppFormatMode::All) {
            for (const CLI::App* sub : app->get_subcommands({})) {
                out += "\n" + manual_block(sub);
            }
        }
        return out;
    }

    // A positional's name already says what it takes.
    std::string make_option_opts(const CLI::Option* option) const override {
        if (!option->get_positional()) {
            return CLI::Formatter::make_option_opts(option);
        }
        const std::string default_value = option->get_default_str();
        return (default_value.empty() ? "" : "=" + default_value) + (option->get_expected_max() > 1 ? " ..." : "") +
               (option->get_required() ? " REQUIRED" : "");
    }

private:
    // A block of our own rather than an override of CLI11's make_expanded, whose arguments differ between the
    // CLI11 versions the build meets.
    std::string manual_block(const CLI::App* sub) const {
        const std::string usage = make_usage(sub, sub->get_parent()->get_name() + " " + sub->get_name());
        const std::size_t line  = usage.find(' ') + 1;  // the command line, without "Usage: "
        std::string out         = usage.substr(line, usage.find_last_not_of('\n') + 1 - line) + ":\n";
        for (const CLI::Option* option : sub->get_options()) {
            if (option != sub->get_help_ptr() && option != sub->get_help_all_ptr()) {
                out += make_option(option, option->get_positional());
            }
        }
        return out;
    }
};

// CLI11 from 2.5 on fills a description or a footer as a paragraph, which runs the programs' tables of keys and
// files together, wraps each option's text at 65 columns and gives short names a column of their own. Where it
// can be told not to, the help keeps the layout of the versions before.
template <typename Formatter>
auto keep_earlier_layout(Formatter& formatter, int) -> decltype(formatter.enable_footer_formatting(false), void()) {
    formatter.enable_description_formatting(false);
    formatter.enable_footer_formatting(false);
    formatter.right_column_width(1000);
    formatter.long_option_alignment_ratio(2.5f / 30);  // short names in the two columns of the indent
}

template <typename Formatter>
void keep_earlier_layout(Formatter&, long) {}

// Lets `option` take a number from `least` to `most`, and ends its help with that range, naming the number `what`
// there and `takes` in the line of a value out of range.
CLI::Option* take_number(CLI::Option* option, const std::string& what, const std::string& takes_what, double least,
                         double most) {
    add_to_help(option, in_range(what, least, most));
    const std::string takes = in_range(takes_what, least, most);
    return option->check(CLI::Validator(
        [least, most, takes](std::string& text) {
            const auto value = finite_number(text);
            if (!value || *value < least || *value > most) {
                return "\"" + text + "\" is not " + takes;
            }
            return std::string();
        },
        ""));
}

}  // namespace

void set_up_command_line(CLI::App& app) {
    app.set_version_flag("--version", app.get_name() + " " + ignite_version, "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const auto formatter = std::make_shared<ManualFormatter>();
    formatter->column_width(30);
    keep_earlier_layout(*formatter, 0);
    app.formatter(formatter);
}

std::optional<int> parse_command_line(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::Success& asked) {  // --help, --help-all and --version
        return app.exit(asked);
    } catch (const CLI::ParseError& error) {
        std::cerr << app.get_name() << ": " << usage_problem(app, error) << " (see " << command_name(app) << " --help)"
                  << std::endl;
        return usage_status;
    }
}

CLI::Option* take_seconds(CLI::Option* option, double least, double most) {
    return take_number(option->type_name("SECONDS"), "seconds", "a number of seconds", least, most);
}

CLI::Option* take_share(CLI::Option* option, double least, double most) {
    return take_number(option, "a share", "a share", least, most);
}

CLI::Option* take_whole_number(CLI::Option* option, int low, int high) {
    const std::string takes = in_range("a whole number", low, high);
    add_to_help(option, takes);
    return option->transform(CLI::Validator(
        [low, high, takes](std::string& text) {
            const auto value = finite_number(text);
            if (!value || *value != std::floor(*value) || *value < low || *value > high) {
                return "\"" + text + "\" is not " + takes;
            }
            text = std::to_string(static_cast<int>(*value));
            return std::string();
        },
        ""));
}

CLI::Option* add_reduce_flashing_flag(CLI::App* app, std::function<void()> chosen) {
    // A flag given a value runs `chosen` only for a true one (--reduce-flashing=false leaves the show as made), and
    // one that is not true or false is a usage error.
    return app->add_flag_callback(
        "--reduce-flashing", std::move(chosen),
        "Draw the show with fewer flashes: what flashes past the thresholds of WCAG 2.3.1 is drawn in softer colours "
        "and less light (the dial's copies at 4-9.4 s, the cows at 11.9-15.7 s, the spinning chequered ball and the "
        "pictures around it and the Commodore object at 43-51 s, the Atari computers at 85-100.5 s), so that no "
        "second of the show is over the general-flash or the red-flash threshold");
}
