// vexo-sim as a command-line tool: --help, files checked before the app starts, and no
// temporary folder left behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "integration/process/ChildProcess.h"
#include "integration/sim/SimSupport.h"

using namespace simtest;
namespace fs = std::filesystem;

namespace {

// A fresh folder, named for this process too (other checkouts may run the same test at
// the same time), removed when the test is done.
struct ScratchDir {
    std::string path;
    explicit ScratchDir(const std::string& name)
        : path(testing::TempDir() + "/" + name + "-" + std::to_string(getpid())) {
        // An aborted run skips the destructor and process ids are reused, so whatever an earlier
        // run left under this name goes first. Removing a path that does not exist is no error.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Destructors are noexcept by default, so the throwing form of remove_all would end the whole
    // test process on a failed removal. The error_code form lets the test finish with its own
    // result.
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Runs vexo-sim with exactly `args` (and TMPDIR = `tmp` when given).
SimRun runSimWith(const std::string& args, const std::string& tmp = "") {
    // The line goes through a shell, which splits `args` at spaces and applies the TMPDIR prefix
    // to this one command only. With an empty `tmp` the sim inherits the test's own TMPDIR.
    const testproc::CommandResult r = testproc::runShell(
        (tmp.empty() ? std::string() : "TMPDIR=" + tmp + " ") + buildDir() + "/vexo-sim " + args + " 2>&1");
    SimRun run;
    run.status = r.status;
    // The runner's own message joins the output, so that an expectation that prints run.output
    // also shows why the run itself went wrong.
    run.output = r.output + (r.message.empty() ? "" : "\n[test] " + r.message);
    return run;
}

}  // namespace

TEST(SimOptions, HelpPrintsTheUsageAndSucceeds) {
    // The last case names a settings file that is not there: --help must still win and exit with
    // 0.
    for (const char* args : {"--help", "-h", "--config nowhere.json --help"}) {
        SCOPED_TRACE(args);
        SimRun run = runSimWith(args);
        EXPECT_EQ(run.status, 0) << run.output;
        // rfind with position 0 can only match at the very start, so an error or log line printed
        // before the usage fails this.
        EXPECT_EQ(run.output.rfind("usage: vexo-sim", 0), 0u) << run.output;
        EXPECT_NE(run.output.find("--shots DIR"), std::string::npos);
        EXPECT_EQ(run.output.find("unknown option"), std::string::npos);
    }
}

TEST(SimOptions, EveryNamedFileIsCheckedBeforeTheAppStarts) {
    const ScratchDir scratch("sim-files");
    const std::string& dir = scratch.path;
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is handed out.
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
    };
    const std::string notJson = write("not-json.json", "tablet: yes");
    const std::string textTablet = write("tablet.json", R"({"tablet": "yes"})");
    const std::string nullBuild = write("null.json", R"({"macAddress": "aa", "buildVer": null})");
    const std::string numberName = write("name.json", R"({"deviceName": 12})");
    const std::string fractionType = write("fraction.json", R"({"internetType": 1.5})");
    fs::create_directories(dir + "/a-folder");

    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> says;  // all in the message
    } cases[] = {
        {"missing script", "--script " + dir + "/absent.txt", {dir + "/absent.txt", "does not exist"}},
        {"script is a folder", "--script " + dir + "/a-folder", {dir + "/a-folder", "is a folder"}},
        {"missing device file", "--device " + dir + "/absent.json", {dir + "/absent.json", "cannot be read"}},
        {"device file not JSON", "--device " + notJson, {notJson, "not a JSON object"}},
        {"text for a flag", "--device " + textTablet, {textTablet, "\"tablet\" is a text, expected true or false"}},
        {"null member", "--device " + nullBuild, {nullBuild, "\"buildVer\" is null, expected a whole number"}},
        {"number for a text", "--device " + numberName, {"\"deviceName\" is a whole number, expected a text"}},
        {"fraction for a number", "--device " + fractionType, {"\"internetType\" is a number with a fraction"}},
        {"missing resources", "--resources " + dir + "/absent", {dir + "/absent", "resource folder"}},
        {"host log in a missing folder", "--host-log " + dir + "/absent/log.jsonl", {dir + "/absent", "host log"}},
        {"app log in a missing folder", "--app-log " + dir + "/absent/app.log", {dir + "/absent", "app log"}},
    };
    const std::string appLog = dir + "/app.log";
    // Reads the log afresh at each call. A log that was never created reads as an empty string.
    auto logged = [&] {
        std::ifstream log(appLog);
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    };
    // runSim already passes a good --script and --device, and `c.args` comes after them. A case
    // about one of these therefore gives the option twice, and the message has to be about the
    // later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script waits long enough for the app to say something if it started.
        SimRun run = runSim("wait 1\n", dir, "--app-log " + appLog + " " + c.args);
        // A refused command line exits with 2, which tells it apart from the 1 of a script line
        // that fails during a run.
        EXPECT_EQ(run.status, 2) << run.output;
        for (const std::string& part : c.says) EXPECT_NE(run.output.find(part), std::string::npos) << run.output;
        EXPECT_EQ(logged().find("D/"), std::string::npos) << "the app did not start: " << run.output;
        // Without this, lines from one case could still be there when the next case looks for
        // "D/".
        fs::remove(appLog);
    }

    // The demo's own device file passes, and a started app does speak, into its log file
    // and not to the terminal, which has the path when asked.
    SimRun good = runSim("wait 1\n", dir, "--app-log " + appLog + " --print-app-log");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_EQ(good.output.find("D/"), std::string::npos) << good.output;
    EXPECT_NE(good.output.find("app log: " + appLog), std::string::npos) << good.output;
    EXPECT_NE(logged().find("D/vexo: "), std::string::npos) << logged();
}

TEST(SimOptions, TheTemporaryWritableFolderIsRemovedAtExit) {
    // The script has a folder of its own, so anything found in `tmp` afterwards was put there by
    // the sim.
    const ScratchDir tmpDir("sim-tmp"), scriptDir("sim-tmp-script");
    const std::string& tmp = tmpDir.path;
    const std::string script = scriptDir.path + "/script.txt";
    std::ofstream(script) << "wait 2\n";
    for (const std::string& ending : {std::string("ran to its end"), std::string("failed line")}) {
        SCOPED_TRACE(ending);
        // Opening the stream truncates the file, so the second script replaces the first. Its wait
        // comes before the bad line, so the failure happens in a sim that is already running.
        if (ending == "failed line") std::ofstream(script) << "wait 1\nfly 1 2\n";
        // runSim would not do here: it passes --writable, and this test needs the sim to make its
        // own folder under TMPDIR.
        SimRun run = runSimWith("--config " + sourceDir() + "/config/demo.json --device " + sourceDir() +
                                    "/config/device.json --script " + script,
                                tmp);
        EXPECT_EQ(run.status, ending == "failed line" ? 1 : 0) << run.output;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(tmp)) left.push_back(entry.path().string());
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

TEST(SimOptions, AStoppedRunStillRemovesItsTemporaryFolder) {
    const ScratchDir tmpDir("sim-stop"), scriptDir("sim-stop-script");
    const std::string script = scriptDir.path + "/script.txt";
    // Far longer than the test lasts, so the sim cannot reach the end of its script before it is
    // stopped.
    std::ofstream(script) << "wait 600\n";
    testproc::ChildProcess sim;
    testproc::SpawnOptions options;
    options.env = {{"TMPDIR", tmpDir.path}};
    options.out = options.err = open("/dev/null", O_WRONLY);
    std::string error;
    ASSERT_TRUE(sim.start({buildDir() + "/vexo-sim", "--config", sourceDir() + "/config/demo.json", "--device",
                           sourceDir() + "/config/device.json", "--script", script},
                          options, error))
        << error;
    // `out` and `err` share one descriptor, so a single close is enough.
    close(options.out);
    // Bounded: the folder appears as soon as the host is set up.
    bool made = false;
    // At most 300 pauses of 20 ms, about 6 seconds.
    for (int i = 0; i < 300 && !made; ++i) {
        made = !fs::is_empty(tmpDir.path);
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Had the folder never been seen, the check for an empty TMPDIR at the end would pass without
    // proving any removal.
    ASSERT_TRUE(made) << "no temporary folder under " << tmpDir.path;
    EXPECT_EQ(sim.stop(), "") << "ends by itself on SIGTERM";
    // The shell's convention for an end by signal: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(sim.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(fs::is_empty(tmpDir.path));
}
