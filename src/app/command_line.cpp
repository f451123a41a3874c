/*
 * Turns the argument list into a CommandLine or throws with a message fit to print. parse() goes
 * through the list once, from left to right; its local value() takes an option's value from the
 * next argument and moves the index past it, and number() checks the numeric ones. Rules between
 * options wait until the loop is done, so their order on the command line does not matter. When an
 * option is repeated, the later value wins.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <stdexcept>

namespace crease {

namespace {

// Reads the whole text as one number. from_chars ignores the locale and takes no leading space or
// plus sign, and for an unsigned T no minus sign either, so "-1" is refused as a seed.
template <class T>
T number(const std::string& option, const std::string& text, T min) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "60f" stops at the f, short of the end of the text, and is refused; a number too large for T
    // sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw std::invalid_argument(option + " expects a whole number of at least " + std::to_string(min) +
                                    ", not '" + text + "'");
    return value;
}

}  // namespace

// The default of 600 frames is repeated from CommandLine::frames; change both together.
const char* CommandLine::usage() {
    return "Usage: crease [options]\n"
           "  --fullscreen | --windowed  start full screen or in a window\n"
           "  --headless                 run without window or sound, 1/60 s per frame\n"
           "  --scene NAME|INDEX         first scene (default: the main menu)\n"
           "  --input FILE               scripted input for a headless run\n"
           "  --frames N                 frames of a headless run (default 600); in a window, stop after N\n"
           "  --screenshot FILE.png      write the picture of the last frame (frame N)\n"
           "  --labels                   a headless run also lists the texts on screen\n"
           "  --data-dir DIR             folder of the save files\n"
           "  --assets DIR               folder of the game's content\n"
           "  --seed N                   seed of the random numbers\n"
           "  --verbose                  also write debug lines to the log\n"
           "  --show-fps                 show the frame rate (F3 shows or hides it)\n"
           "  --reduce-motion            hold still what only moves for show (wobble, curl, spin, shake)\n"
           "  --digest                   a headless run also prints the digest of the game state\n"
           "  --draw                     a headless run draws every frame, as the window does\n"
           "  --rests                    a headless run also lists the frames where the slime came to rest\n"
           "  --record FILE              write the run's input to FILE (an input file)\n"
           "  --replay FILE              play a recorded run back (window or headless)\n"
           "  --ads none|local           no ads at all, or the game's own cards (default: the setting)\n"
           "  --help, --version\n"
           "A headless run prints one line of JSON with the final state.\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // This stays bound to the option itself while value() moves the index on, so the error
        // messages name the option and not its value.
        const std::string& a = args[i];
        // An empty value would quietly mean the default (the player's own data folder for
        // --data-dir), so it is refused like a missing one.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            if (args[i + 1].empty()) throw std::invalid_argument(a + " needs a value, not an empty one");
            // Moving the index keeps the loop from reading the value as an option. Whatever
            // follows is taken as it stands: "--scene --headless" names a scene "--headless".
            return args[++i];
        };
        // Help does not end the parse, so a wrong option after it is still reported.
        if (a == "--help" || a == "-h")
            c.help = true;
        else if (a == "--version")
            c.version = true;
        else if (a == "--headless")
            c.headless = true;
        else if (a == "--fullscreen")
            c.fullscreen = true;
        else if (a == "--windowed")
            c.windowed = true;
        else if (a == "--scene")
            c.scene = value();
        else if (a == "--input")
            c.input = value();
        else if (a == "--frames") {
            // The flag tells "--frames 600" from the default 600: without it a replay runs for its
            // own length and a window gets no frame count.
            c.frames = number<long>(a, value(), 1);
            c.framesGiven = true;
        } else if (a == "--screenshot")
            c.screenshot = value();
        else if (a == "--labels")
            c.labels = true;
        else if (a == "--data-dir")
            c.dataDir = value();
        else if (a == "--assets")
            c.assets = value();
        else if (a == "--seed")
            c.seed = number<std::uint32_t>(a, value(), 0);
        else if (a == "--verbose")
            c.verbose = true;
        else if (a == "--show-fps")
            c.showFps = true;
        else if (a == "--reduce-motion")
            c.reduceMotion = true;
        else if (a == "--digest")
            c.digest = true;
        else if (a == "--draw")
            c.draw = true;
        else if (a == "--rests")
            c.rests = true;
        else if (a == "--record")
            c.record = value();
        else if (a == "--replay")
            c.replay = value();
        else if (a == "--ads") {
            // value() refuses an empty text, so an empty ads field can go on meaning that the
            // option was not given.
            c.ads = value();
            if (c.ads != "none" && c.ads != "local")
                throw std::invalid_argument("--ads expects none or local, not '" + c.ads + "'");
        } else
            throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (c.fullscreen && c.windowed)
        throw std::invalid_argument("--fullscreen and --windowed exclude each other");
    // Checked here and not in the loop, because --headless may follow --input.
    if (!c.input.empty() && !c.headless) throw std::invalid_argument("--input needs --headless");
    if (!c.input.empty() && !c.replay.empty())
        throw std::invalid_argument("--input and --replay exclude each other");
    return c;
}

}  // namespace crease
