// `carpark play --record`: a session played in the window, with the mouse and typed codes, comes
// back the same when replayed headless; a recording that cannot be written is said so, at once
// or when the disk fails later; a session ended by a signal keeps its last frames.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/client/game_window.h"
#include "tests/client/xvfb.h"

namespace carpark::client {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, gone after it.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("carpark-recording-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string operator/(const char* name) const { return (dir / name).string(); }
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last line of a text, without its end.
std::string LastLine(const std::string& text) {
    std::string t = text.substr(0, text.find_last_not_of('\n') + 1);
    return t.substr(t.rfind('\n') + 1);
}

TEST(Recording, MouseMotionAndCodesWithHashesAndBlanksReplayHeadlessToTheSameState) {
    REQUIRE_XVFB();
    Scratch scratch;
    const std::string path = scratch / "session.txt";
    std::map<std::string, std::string> keys;
    Vector3 position;
    {
        ClientOptions options;
        options.record = path;
        GameWindow g("Garage", options);
        ASSERT_TRUE(g.client) << g.error;
        g.Frames(30);
        g.Motion({640, 300}, -540, 230);  // "Mouse X" -54, "Mouse Y" -23
        g.Frames(2);
        g.Click(g.RectOf("Codes").center());
        g.Frames(3);
        // A code that is not one, for its '#', quote and backslash; then one with blanks round it.
        for (const char* typed : {"  WELCOME#1 \"\\ ", " drift "}) {
            g.Click(g.RectOf("CodeInput").center());
            g.Frames(2);
            g.Type(typed);
            g.Frames(1);
            g.Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
            g.Key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
            g.Frames(2);
            g.Click(g.RectOf("Redeem").center());
            g.Frames(3);
        }
        EXPECT_EQ(g.engine.prefs().GetString("UsedRedeemCodes", ""), "DRIFT");
        EXPECT_EQ(g.engine.prefs().GetInt("TotalMoney", 0), 2000);
        g.Click(g.RectOf("CodesClose").center());
        g.Frames(3);
        g.Click(g.RectOf("Select").center());
        // The course loads and its start fades in.
        for (int i = 0; i < 600 && g.engine.log.Count("Game Started - Pause Menu Ready") == 0; ++i) g.Frames(1);
        ASSERT_EQ(g.engine.ActiveSceneName(), "Day_Scene");
        g.Frames(10);
        g.Key(SDLK_w, SDL_SCANCODE_W, true);
        g.Frames(20);
        g.Motion({700, 300}, 35, -12);
        g.Frames(40);
        g.Key(SDLK_w, SDL_SCANCODE_W, false);
        g.Frames(20);
        SceneObject* car = g.engine.FindWithTag("Player");
        ASSERT_TRUE(car);
        position = car->transform().Position();
        EXPECT_GT(Magnitude(position - Vector3{0, 0.1f, -24}), 1.0f) << "the car drove from its spawn point";
        keys = SavedKeys(g.engine);
    }
    const std::string text = ReadAll(path);
    SCOPED_TRACE(text);
    for (const char* line : {"\naxis \"Mouse X\" -54\n", "\naxis \"Mouse Y\" -23\n", "\naxis \"Mouse X\" 3.5\n",
                             "\ntype CodeInput \"  WELCOME#1 \\\"\\\\ \"\n", "\ntype CodeInput \" drift \"\n",
                             "\nclick Redeem\n", "\naxis Vertical 1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    Replay r("Garage", path);
    SCOPED_TRACE(r.out);
    EXPECT_EQ(r.engine.ActiveSceneName(), "Day_Scene");
    SceneObject* car = r.engine.FindWithTag("Player");
    ASSERT_TRUE(car);
    Vector3 replayed = car->transform().Position();
    EXPECT_NEAR(replayed.x, position.x, 1e-3f);
    EXPECT_NEAR(replayed.y, position.y, 1e-3f);
    EXPECT_NEAR(replayed.z, position.z, 1e-3f);
    EXPECT_EQ(SavedKeys(r.engine), keys);
}

// `carpark play ARGS` with the environment changed as `env` says: its exit code and output.
std::pair<int, std::string> Play(const std::string& env, const std::string& args) {
    std::string command = "env " + env + " " + CARPARK_BIN + " play " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Refused before any window is asked for: without a display the recording is still what is named.
TEST(Recording, AFileThatCannotBeWrittenIsRefusedBeforeTheWindowOpens) {
    Scratch scratch;
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/full", "cannot write the recording \"/dev/full\": No space left on device"},
        {scratch / "none/session.txt", "No such file or directory"},
    };
    for (const auto& [file, message] : cases) {
        auto [code, out] = Play("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                "--scene Garage --prefs " + (scratch / "settings.db") + " --record " + file);
        EXPECT_EQ(code, 1) << out;
        EXPECT_EQ(out.rfind("carpark: cannot write the recording ", 0), 0u) << out;
        EXPECT_NE(out.find(message), std::string::npos) << out;
        EXPECT_EQ(out.find("window"), std::string::npos) << out;
    }
}

// A pipe whose reader has gone takes the header, then no more: the next input is an error line,
// and the session ends with exit code 1.
TEST(Recording, AFileThatFailsLaterIsAnErrorLineAndExitCodeOne) {
    REQUIRE_XVFB();
    Scratch scratch;
    const std::string fifo = scratch / "session.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto* oldPipe = signal(SIGPIPE, SIG_IGN);  // as for every program that writes to pipes and checks
    ClientOptions options;
    options.record = fifo;
    options.recordHeader = "a session that outlives its reader";
    options.screenshot = scratch / "end.png";
    options.at = 0.5;  // ends the session
    GameWindow g("Garage", options);
    ASSERT_TRUE(g.client) << g.error;
    char header[512];
    EXPECT_GT(read(reader, header, sizeof header), 0) << "the header went in: " << std::strerror(errno);
    close(reader);
    g.Key(SDLK_e, SDL_SCANCODE_E, true);
    g.Key(SDLK_e, SDL_SCANCODE_E, false);
    EXPECT_EQ(g.client->Run(), 1);
    signal(SIGPIPE, oldPipe);
    int errors = 0;
    for (const LogLine& l : g.engine.log.Lines())
        if (l.level == LogLevel::Error) {
            ++errors;
            EXPECT_EQ(l.message.rfind("cannot write the recording \"" + fifo + "\": Broken pipe", 0), 0u) << l.message;
        }
    EXPECT_EQ(errors, 1);
}

// SIGINT and SIGTERM end a recorded session as closing its window does: the frames since the last
// input are written, and the recording replays.
TEST(Recording, ASignalEndsTheSessionWithItsLastFramesWritten) {
    REQUIRE_XVFB();
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        Scratch scratch;
        const std::string record = scratch / "session.txt", out = scratch / "out.txt";
        pid_t pid = fork();
        if (pid == 0) {
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(CARPARK_BIN, "carpark", "play", "--scene", "Garage", "--prefs", (scratch / "settings.db").c_str(),
                  "--record", record.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Once the scene is up the game takes the signal; half a second of frames follow.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ReadAll(out).find(" scene Garage") == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(pid, sig);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the session did not end\n" << ReadAll(out);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << ReadAll(out);
        const std::string last = LastLine(ReadAll(record));
        ASSERT_EQ(last.rfind("frames ", 0), 0u) << ReadAll(record);
        EXPECT_GT(std::stoll(last.substr(7)), 0);
        Replay r("Garage", record);
        EXPECT_EQ(r.engine.ActiveSceneName(), "Garage");
    }
}

}  // namespace
}  // namespace carpark::client
