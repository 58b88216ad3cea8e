// The renderer the window picks by what the machine has, and a start that survives a cache
// folder on a full disk.
#include <sys/mount.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "platform/backends/sdl/SdlWindow.h"

namespace {

using Platform::GraphicsProbe;

// Checks the choice of renderer at three depths: ChooseRenderer alone on made-up probes, a real
// offscreen window with the libraries it maps and the line it logs, and the whole game as a child
// process whose cache folder is full. The window test changes this process's environment and sets
// it back to software drawing at its end, while the last test hands its settings to the child
// through env.
TEST(SdlRendererChoice, AGpuGetsGlAndAMachineWithoutOneTheSoftwareRenderer)
{
    struct Case {
        const char* what;
        // Filled as video driver, GPU present, direct rendering, and the value of
        // SDL_RENDER_DRIVER. On x11 both flags are needed for GL, on wayland the first is enough,
        // and a named driver outweighs them.
        GraphicsProbe probe;
        bool software;
    } cases[] = {
        {"X11 on a GPU with direct rendering", {"x11", true, true, ""}, false},
        {"X11 without a GPU (a virtual frame buffer)", {"x11", false, false, ""}, true},
        {"a GPU in the machine, an X server that renders GL on the CPU (Xvfb, VNC)", {"x11", true, false, ""}, true},
        {"Wayland on a GPU", {"wayland", true, false, ""}, false},
        {"Wayland without one", {"wayland", false, false, ""}, true},
        {"the offscreen driver, GPU or not", {"offscreen", true, true, ""}, true},
        {"the dummy driver", {"dummy", false, false, ""}, true},
        {"SDL_RENDER_DRIVER asks for GL on a machine without a GPU", {"x11", false, false, "opengl"}, false},
        {"SDL_RENDER_DRIVER asks for software on a GPU", {"x11", true, true, "software"}, true},
    };
    for (const Case& c : cases) {
        Platform::RendererChoice choice = Platform::ChooseRenderer(c.probe);
        EXPECT_EQ(choice.software, c.software) << c.what;
        EXPECT_FALSE(choice.why.empty()) << c.what;
    }
}

// Reads the process's own memory map, so a library pulled in by another one is found too. An
// unreadable map gives false, the same as no match.
bool Mapped(const char* library)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(SdlRendererChoice, TheSoftwareRendererLoadsNoGlDriver)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // With the variable gone, the window has to decide for itself; a value left by another test
    // would make the choice for it.
    unsetenv("SDL_RENDER_DRIVER");
    TestSupport::LogCapture log;
    {
        Platform::SdlWindow window(Platform::WindowRequest{360, 640, false, "choice", ""});
        ASSERT_EQ(window.Error(), "");
        EXPECT_STREQ(window.RendererName(), "software");
        for (const char* gl : {"libGL.so", "libGLX", "libEGL", "_dri.so"}) EXPECT_FALSE(Mapped(gl)) << gl;
    }
    setenv("SDL_RENDER_DRIVER", "software", 1);
    size_t told = 0;
    for (const std::string& line : log.Lines(Platform::LogLevel::Info))
        if (line.find("drawing with SDL's software renderer: the offscreen driver has no screen to accelerate") == 0) ++told;
    EXPECT_EQ(told, 1u);
}

// Mesa's shader cache maps its files; on a full disk, writing them killed the start with SIGBUS.
TEST(SdlRendererChoice, AStartWithTheCacheFolderOnAFullDiskRuns)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string disk = dir + "/disk";
    std::filesystem::create_directories(disk);
    // Mounting needs privileges, so an ordinary user's run is skipped, after the folder is
    // removed.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "cannot mount a small tmpfs here (not root, or no permission)";
    }
    {
        std::ofstream fill(disk + "/fill", std::ios::binary);
        std::string block(4096, 'x');
        // The loop offers 64 x 4096 bytes, 256 KiB, to a 64 KiB disk, so a write fails and the
        // stream's state ends it early.
        for (int i = 0; i < 64 && fill; ++i) fill.write(block.data(), std::streamsize(block.size()));
    }
    struct Case {
        const char* what;
        const char* renderer;
    } cases[] = {{"the game's own choice", ""}, {"GL asked for", "SDL_RENDER_DRIVER=opengl"}};
    for (const Case& c : cases) {
        // The GL driver's own leaks are not the game's.
        std::string command = "env -u MESA_SHADER_CACHE_DISABLE -u MESA_SHADER_CACHE_DIR ASAN_OPTIONS=detect_leaks=0 "
                              "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                              std::string(c.renderer) + " XDG_CACHE_HOME='" + disk + "' '" DRESSUP_BINARY "' --frames 10 --data-dir '" +
                              dir + "/data' --scene '" DRESSUP_TEST_DIR "/scenes/screen.json' 2>'" + dir + "/err.txt'";
        int status = std::system(command.c_str());
        // A crash may show as a signal or as the shell's 128 plus its number; either one fails
        // here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << c.what << ": " << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "status " + std::to_string(status))
            << "\n" << TestSupport::ReadFile(dir + "/err.txt");
    }
    // Unmounting comes first because a mount point cannot be removed.
    umount(disk.c_str());
    std::filesystem::remove_all(dir);
}

} // namespace
