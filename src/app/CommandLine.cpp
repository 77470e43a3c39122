/*
 * Turns the argument list into a CommandLine, or into an error message and no result. parse()
 * takes option names from the reader one at a time, handles the flags first and then the options
 * that need a value, and checks rules between options once all are read. A repeated option keeps
 * its last value.
 */
#include "app/CommandLine.h"

#include "core/ArgumentReader.h"
#include "core/ArgumentValues.h"

namespace democore {

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error)
{
    CommandLine options;
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::optional<CommandLine>{};
    };

    ArgumentReader reader(args);
    std::string name;
    // The loop ends both when the arguments run out and when the reader fails, so error is tested
    // after it to tell the two apart.
    while (reader.next(name, error)) {
        if (name == "--help" || name == "--version" || name == "--developer") {
            if (reader.hasInlineValue())
                return fail(name + " takes no value");
            if (name == "--version")
                options.version = true;
            else if (name == "--developer")
                options.developer = true;
            else
                options.help = true;
            continue;
        }
        // Tested before a value is read, so an unknown option is reported as such and not as one
        // lacking its value.
        if (name != "--data" && name != "--windowed" && name != "--start")
            return fail("unknown option " + name);
        std::string value;
        if (!reader.value(value, error))
            return std::nullopt;

        if (name == "--data") {
            if (value.empty())
                return fail("--data needs a folder");
            options.dataDir = value;
        } else if (name == "--windowed") {
            Size size;
            // Both sides must lie within 64 to 16384: "1280x720" is accepted, "32x600" is not.
            if (!ArgumentValues::size(value, MinSize, MaxSize, size.width, size.height))
                return fail("--windowed needs WIDTHxHEIGHT, each from " + std::to_string(MinSize) + " to " +
                            std::to_string(MaxSize) + ", got \"" + value + "\"");
            options.windowed = size;
        } else {
            int ms = 0;
            // The option is given in seconds but kept in milliseconds, so 90 becomes 90000.
            if (!ArgumentValues::seconds(value, ms))
                return fail("--start needs a time in seconds from 0 to 86400, got \"" + value + "\"");
            options.startMs = ms;
        }
    }
    if (!error.empty())
        return std::nullopt;
    // Checked after the loop, so --developer may come before or after --start. startMs is an
    // optional, so a start at 0 counts as given and needs --developer too; with --help or
    // --version the rule is waived.
    if (options.startMs && !options.developer && !options.help && !options.version)
        return fail("--start needs --developer (a viewer's run always starts at the beginning)");
    return options;
}

const char* CommandLine::usage()
{
    return "usage: sorrelvane [options]\n"
           "\n"
           "Without options: the setup dialog, then the demo.\n"
           "\n"
           "  --windowed WxH  no setup dialog: a window of that size, sound on\n"
           "  --developer     developer mode, whatever the script says (reload keys, time keys,\n"
           "                  reload on save, errors on screen, T for the timeline)\n"
           "  --start SEC     with --developer: begin at that time\n"
           "  --data DIR      the data set to run (a folder holding data/, or data/ itself)\n"
           "  --version       print the version and exit\n"
           "  -h, --help      print this help and exit\n"
           "\n"
           "The log goes to log.txt in the working directory when it holds data/, otherwise to\n"
           "$XDG_STATE_HOME/sorrelvane/ (by default ~/.local/state/sorrelvane/).\n";
}

} // namespace democore
