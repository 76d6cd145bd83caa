// quillory-headless end to end: the built binary, a script on standard input or in a file, its
// JSON lines, its exit status and its store folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JsonCheck.h"

using Lines = std::vector<std::string>;

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillory-runner-XXXXXX").string();
        // mkdtemp replaces the X characters in the pattern with the name it made. If it fails,
        // path_ stays empty and the destructor has nothing to remove.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        // The error_code overload is used so that a failed removal is ignored and does not throw
        // out of a destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as the
// process wrote them.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

struct Result {
    // Stays -1 when the fork fails or the process is ended by a signal, so neither can pass for a
    // real exit status.
    int status = -1;
    std::string out, err;
    Lines OutLines() const { return SplitLines(out); }
};

// Runs the binary with these arguments and this standard input.
Result RunHeadless(const std::vector<std::string>& args, const std::string& input) {
    // Each run gets its own folder for the three streams, apart from any folder the test uses. It
    // is removed on return, after the output has been copied into the result.
    Scratch io;
    const std::string in = io.File("in"), out = io.File("out"), err = io.File("err");
    std::ofstream(in, std::ios::binary) << input;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fi = open(in.c_str(), O_RDONLY);
        const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child leaves by _exit so that it does not flush buffers copied from the test process
        // or run its exit handlers. 127 differs from the 0 and 2 the tests expect of the runner.
        if (fi < 0 || fo < 0 || fe < 0) _exit(127);
        dup2(fi, 0);
        dup2(fo, 1);
        dup2(fe, 2);
        std::vector<char*> argv;
        std::string bin = QUILLORY_HEADLESS_BIN;
        argv.push_back(bin.data());
        // execv wants writable char pointers, so the arguments are copied. argv points into bin
        // and copies, which must stay alive and unchanged until the call.
        std::vector<std::string> copies = args;
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    Result r;
    int status = 0;
    // Waiting comes before reading the files: the output is complete once the child has ended.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

TEST(HeadlessProcess, RunsAScriptFromStandardInputAndPrintsOneJsonDocumentALine) {
    // "frames" and "set" print nothing, so three lines come from the two dumps and the get. 30
    // frames are 0.5 seconds, and advancing another 0.5 brings the last dump to frame 60.
    const Result r = RunHeadless({}, "# warm up\nframes 30\ndump time\nadvance 0.5\nset Music 0\nget Music\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Lines lines = r.OutLines();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], "{\"time\":{\"seconds\":0.5,\"frame\":30,\"local\":\"2026-12-23 12:00:00\"}}");
    EXPECT_EQ(lines[1], "{\"key\":\"Music\",\"value\":0,\"exists\":true}");
    EXPECT_EQ(headlesstest::JsonCheck::Problem(lines[2]), "");
    // rfind with position 0 can match only at the start, which makes this a "starts with" test.
    EXPECT_EQ(lines[2].rfind("{\"time\":{\"seconds\":1,\"frame\":60,\"local\":\"2026-12-23 12:00:01\"},\"scene\":[", 0),
              0u)
        << lines[2].substr(0, 80);
    EXPECT_NE(lines[2].find("\"recordings\":{"), std::string::npos);
}

TEST(HeadlessProcess, ABadLineStopsTheRunWithStatus2AndOneMessageNamingIt) {
    struct Case {
        const char* script;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {"dump time\nwiggle 3\ndump time\n", 2, "wiggle 3"},
        {"dump time\n# note\n\nframes ten\ndump time\n", 4, "frames ten"},
        {"dump time\ntap Canvas/NoSuchButton\ndump time\n", 2, "tap Canvas/NoSuchButton"},
        {"dump time\ncall NoScript NoOperation\n", 2, "call NoScript NoOperation"},
        {"dump time\n   dump nowhere   \ndump time\n", 2, "dump nowhere"},
        {"dump time\n\"\ndump time\n", 2, "\""},
        {"dump time\n  \"frames 2\ndump time\n", 2, "\"frames 2"},
        {"dump time\ntap \"Canvas/Base/HomePanel\ndump time\n", 2, "tap \"Canvas/Base/HomePanel"},
    };
    for (const Case& c : cases) {
        const Result r = RunHeadless({}, c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.OutLines(), (Lines{"{\"time\":{\"seconds\":0,\"frame\":0,\"local\":\"2026-12-23 12:00:00\"}}"}))
            << "nothing runs after the bad line";
        const Lines err = SplitLines(r.err);
        ASSERT_EQ(err.size(), 1u) << r.err;
        EXPECT_EQ(err[0].rfind("quillory-headless: line " + std::to_string(c.line) + ": \"" + c.text + "\": ", 0), 0u)
            << err[0];
    }
}

TEST(HeadlessProcess, TheDataDirKeepsTheStoreAcrossRunsAndABadLineWritesNothing) {
    Scratch data;
    // The last line is bad on purpose: the run ends with status 2, yet the two values set before
    // it must still reach the store.
    const Result first = RunHeadless({"--data-dir", data.path()}, "set Sound 0\nset HolesCount 18\nset Vib 7x\n");
    EXPECT_EQ(first.status, 2);
    EXPECT_TRUE(std::filesystem::exists(data.File("quillory.db")));

    // A new process, so these values can come only from the folder. The option is given in its "="
    // form here and as two arguments above. Vib was never written and prints 0 with exists false.
    const Result second = RunHeadless({"--data-dir=" + data.path()}, "get Sound\nget HolesCount\nget Vib\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.OutLines(), (Lines{"{\"key\":\"Sound\",\"value\":0,\"exists\":true}",
                                        "{\"key\":\"HolesCount\",\"value\":18,\"exists\":true}",
                                        "{\"key\":\"Vib\",\"value\":0,\"exists\":false}"}));

    const Result memory = RunHeadless({}, "get Sound\n");
    EXPECT_EQ(memory.OutLines(), (Lines{"{\"key\":\"Sound\",\"value\":0,\"exists\":false}"}))
        << "without --data-dir the store lives in memory";
}

TEST(HeadlessProcess, ReadsAScriptFileAndStopsAtQuit) {
    Scratch dir;
    const std::string script = dir.File("demo.txt");
    // "not a command" would end the run with status 2 if it were executed, so status 0 shows that
    // quit stopped the reading. The Windows line ends must not become part of the commands.
    std::ofstream(script) << "frames 6\r\ndump time\r\nquit\r\nnot a command\r\n";
    const Result r = RunHeadless({script}, "frames 1000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (Lines{"{\"time\":{\"seconds\":0.1,\"frame\":6,\"local\":\"2026-12-23 12:00:00\"}}"}))
        << "the file, not standard input";
}

TEST(HeadlessProcess, DrivesTheRealGameByOperationsAndCardTaps) {
    // Home, the 9-hole course, the deal, then a tap on the stock's first card (card index 36).
    const Result r = RunHeadless({}, R"(advance 2
call HomeScript BtnListener 1
frames 1
call GameSelectionScript GameSelBtnListener 1
advance 4
dump panels
tap card 36
frames 30
dump deck
tap card 52
)");
    // The script's last line fails on purpose, hence status 2; the two dumps before it are still
    // printed.
    EXPECT_EQ(r.status, 2);
    const Lines lines = r.OutLines();
    ASSERT_EQ(lines.size(), 2u) << r.out << r.err;
    EXPECT_NE(lines[0].find("\"gamePopup\":true"), std::string::npos) << lines[0];
    // Card 35 was already on the waste pile after the deal; the tapped card 36 is added at the end
    // of the array.
    EXPECT_NE(lines[1].find("\"usedDeckArray\":[35,36]"), std::string::npos) << lines[1];
    // Card indexes run from 0 to 51, so 52 is the first one past the end.
    EXPECT_NE(r.err.find("line 10: \"tap card 52\": there is no card with index 52"), std::string::npos) << r.err;
}

TEST(HeadlessProcess, TheSettingsFileReachesTheApp) {
    Scratch dir;
    const std::string settings = dir.File("settings.ini");
    std::ofstream(settings) << "live_interstitial_id = abcdefgh12345678\nno_such_setting = 1\n";
    const Result r = RunHeadless({"--settings", settings}, "frames 1\ndump ads\n");
    // An unknown setting is reported on standard error but does not stop the run.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"currentInter\":\"abcdefgh12345678\""), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("no_such_setting"), std::string::npos) << "a bad setting is reported: " << r.err;
}

TEST(HeadlessProcess, OptionsAreChecked) {
    const Result help = RunHeadless({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"advance SECONDS", "tap card N", "sdk ads", "dump [SECTION]", "--data-dir DIR"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {{{"--frobnicate"}, "unknown option --frobnicate"},
                          {{"--data-dir"}, "--data-dir needs a folder"},
                          {{"/no/such/script.txt"}, "cannot read the script /no/such/script.txt"},
                          {{"--settings", "/no/such/settings.ini"}, "cannot read the settings file"},
                          {{"a.txt", "b.txt"}, "only one script"}};
    for (const Case& c : cases) {
        const Result r = RunHeadless(c.args, "dump time\n");
        EXPECT_EQ(r.status, 2) << c.message;
        // The input would print a line if it ran, so empty output shows that these faults end the
        // run before any command is executed.
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
