// crease-solve SCENE [--max-folds N] [--jobs N] [--assets DIR]
//
// Searches the folds that clear a stage with its three stars: fold directions at the moments the
// slime comes to rest and on a grid of frames (finer for the first fold, coarser after it),
// with the non-fold actions of the
// stage's shipped solution (launcher aims, mole presses and holds) kept as they are. Searches
// fold counts from none upwards and stops at the first count that clears with three stars.
// Every run is its own headless game process, so runs share nothing. Prints one JSON line.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kDirections[] = {"Left", "Right", "Up", "Down"};
constexpr int kStars = 3;
constexpr long kSettleFrames = 600;  // time to roll home after the last action

struct Fold {
    long frame;
    int direction;
};

// A fold event: a direction button, or a pointer stroke (a drag or a swipe folds the sheet).
bool isFold(const json& e) {
    if (e.contains("drag") || e.contains("swipe")) return true;
    if (!e.contains("buttons")) return false;
    for (const auto& b : e["buttons"])
        for (const char* d : kDirections)
            if (b == d) return true;
    return false;
}

struct Outcome {
    bool cleared = false;
    int stars = 0;
    std::vector<long> rests;  // frames where the slime came to rest
};

struct Candidate {
    std::vector<Fold> folds;
    std::vector<long> rests;  // of its own run, for the folds after it
};

fs::path gCrease;
fs::path gAssets;

// One headless run of the stage with this input, in its own process and data folder.
Outcome play(const std::string& scene, const json& input, const fs::path& folder, long frames) {
    const fs::path file = folder / "input.json";
    std::ofstream(file) << input.dump();
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    std::vector<std::string> args = {gCrease.string(), "--headless",
                                     "--scene",        scene,
                                     "--input",        file.string(),
                                     "--frames",       std::to_string(frames),
                                     "--data-dir",     (folder / "data").string(),
                                     "--rests"};
    if (!gAssets.empty()) {
        args.push_back("--assets");
        args.push_back(gAssets.string());
    }
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("no process");
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const json result = json::parse(text, nullptr, false);
    if (result.is_discarded() || !result.is_object()) return {};
    Outcome o{result.value("cleared", false), result.value("starPicked", 0), {}};
    for (const json& r : result.value("rests", json::array()))
        if (r.is_number_integer()) o.rests.push_back(r.get<long>());
    return o;
}

json inputWith(const std::vector<json>& fixed, const std::vector<Fold>& folds) {
    json events = json::array();
    for (const json& e : fixed) events.push_back(e);
    for (const Fold& f : folds)
        events.push_back({{"frame", f.frame}, {"buttons", {kDirections[f.direction]}}});
    return {{"events", events}};
}

long lastFrame(const std::vector<json>& fixed, const std::vector<Fold>& folds) {
    long last = 0;
    for (const json& e : fixed) last = std::max(last, e["frame"].get<long>());
    for (const Fold& f : folds) last = std::max(last, f.frame);
    return last;
}

// The next fold after a candidate's: at every frame its slime came to rest (the frame after),
// and on the grid: the first fold from frame 20 every 20 frames up to frame 600, each later one
// 30 to 390 frames after the one before, every 40.
void extend(const Candidate& c, std::vector<Candidate>& out) {
    const bool first = c.folds.empty();
    const long from = first ? 20 : c.folds.back().frame + 30;
    const long to = first ? 600 : c.folds.back().frame + 390;
    const long step = first ? 20 : 40;
    std::vector<long> moments;
    for (long frame = from; frame <= to; frame += step) moments.push_back(frame);
    const long after = first ? 0 : c.folds.back().frame;
    for (long r : c.rests)
        if (r > after && r + 1 <= to) moments.push_back(r + 1);
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    for (long frame : moments)
        for (int d = 0; d < 4; ++d) {
            Candidate next{c.folds, {}};
            next.folds.push_back({frame, d});
            out.push_back(std::move(next));
        }
}

int usage() {
    std::cerr << "Usage: crease-solve SCENE [--max-folds N] [--jobs N] [--assets DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0].rfind("--", 0) == 0) return usage();
    const std::string scene = args[0];
    int maxFolds = 3;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto number = [&](int min) {
            int v = 0;
            if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
            const std::string& t = args[++i];
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (ec != std::errc() || end != t.data() + t.size() || v < min)
                throw std::invalid_argument(args[i - 1] + " expects a whole number of at least " +
                                            std::to_string(min));
            return v;
        };
        try {
            if (args[i] == "--max-folds")
                maxFolds = number(0);
            else if (args[i] == "--jobs")
                jobs = static_cast<unsigned>(number(1));
            else if (args[i] == "--assets" && i + 1 < args.size())
                gAssets = args[++i];
            else
                return usage();
        } catch (const std::invalid_argument& e) {
            std::cerr << "crease-solve: " << e.what() << "\n";
            return usage();
        }
    }
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    gCrease = exe.parent_path() / "crease";
    const fs::path assets = gAssets.empty() ? fs::path(CREASE_SOURCE_ASSETS) : gAssets;

    // The shipped solution's actions other than folds stay as they are.
    std::vector<json> fixed;
    int shippedFolds = -1;
    json shipped;
    if (std::ifstream in(assets / "solutions" / (scene + ".json")); in) {
        const json solution = json::parse(in, nullptr, false);
        shipped = solution;
        if (solution.is_object() && solution.contains("events")) {
            shippedFolds = 0;
            for (const json& e : solution["events"]) {
                if (isFold(e))
                    ++shippedFolds;
                else
                    fixed.push_back(e);
            }
        }
    }

    char pattern[] = "/tmp/crease-solve-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "crease-solve: no temporary folder\n";
        return 1;
    }
    const fs::path scratch = pattern;
    const auto started = std::chrono::steady_clock::now();
    std::atomic<long> runs{0};
    int bestStars = 0;
    bool cleared = false;
    std::optional<int> fewest;
    json answer;

    std::vector<Candidate> candidates(1);  // no fold at all
    for (int count = 0; count <= maxFolds && !fewest; ++count) {
        if (count > 0) {
            std::vector<Candidate> longer;
            for (const Candidate& c : candidates) extend(c, longer);
            candidates = std::move(longer);
        }
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> found{candidates.size()};
        std::mutex lock;
        std::vector<std::thread> workers;
        for (unsigned w = 0; w < jobs; ++w)
            workers.emplace_back([&, w] {
                const fs::path folder = scratch / ("job-" + std::to_string(w));
                fs::create_directories(folder);
                for (std::size_t i; (i = next++) < candidates.size();) {
                    // Candidates are in order of their moments: the earliest clear wins.
                    if (i > found) break;
                    Candidate& c = candidates[i];
                    const json input = inputWith(fixed, c.folds);
                    Outcome o = play(scene, input, folder, lastFrame(fixed, c.folds) + kSettleFrames);
                    c.rests = std::move(o.rests);
                    ++runs;
                    std::lock_guard<std::mutex> hold(lock);
                    bestStars = std::max(bestStars, o.cleared ? o.stars : 0);
                    cleared = cleared || o.cleared;
                    if (o.cleared && o.stars == kStars && i < found) {
                        found = i;
                        answer = input;
                    }
                }
            });
        for (std::thread& t : workers) t.join();
        if (found < candidates.size()) fewest = count;
    }
    // Past the searched depth the shipped solution is the best known: it proves the stage can be
    // cleared, and the search proves that fewer folds than the depth do not.
    bool searchedAll = fewest.has_value();
    if (!fewest && shippedFolds > maxFolds) {
        const fs::path folder = scratch / "shipped";
        fs::create_directories(folder);
        long last = 0;
        for (const json& e : shipped["events"]) last = std::max(last, e["frame"].get<long>());
        const Outcome o = play(scene, shipped, folder, last + kSettleFrames);
        ++runs;
        bestStars = std::max(bestStars, o.cleared ? o.stars : 0);
        cleared = cleared || o.cleared;
        if (o.cleared && o.stars == kStars) {
            fewest = shippedFolds;
            answer = shipped;
        }
    }
    fs::remove_all(scratch, ec);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    json result = {{"scene", scene},
                   {"clears", cleared},
                   {"stars", bestStars},
                   {"fewestFolds", fewest ? json(*fewest) : json(nullptr)},
                   {"searchedFolds", maxFolds},
                   {"fewestProven", searchedAll},
                   {"input", answer.is_null() ? json(nullptr) : answer},
                   {"shippedFolds", shippedFolds >= 0 ? json(shippedFolds) : json(nullptr)},
                   {"runs", runs.load()},
                   {"seconds", seconds}};
    std::cout << result.dump() << std::endl;
    return 0;
}
