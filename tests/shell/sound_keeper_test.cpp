// The sound keeper on OpenAL Soft's wave writer, an output that is always there and always the default: what it
// must leave alone. Losing a server and switching the default are tried against real servers in
// live_sound_test.py.

#include "shell/sound_keeper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

TEST(SoundKeeper, KeepsItsSoundWhileTheOutputStaysTheDefault) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ignite-keeper-test";
    std::filesystem::create_directories(folder);
    const std::string config = (folder / "alsoft.conf").string();
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << (folder / "mix.wav").string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);  // read when the first device opens, which is in the keeper
    unsetenv("ALSOFT_DRIVERS");

    SoundFiles files;
    files.cq_samples.assign(4410, 0);
    files.cq_channels = 1;
    files.cq_rate     = 44100;
    {
        SoundKeeper keeper(files);
        ShowSound* const opened = keeper.sound();
        ASSERT_NE(opened, nullptr) << "OpenAL Soft's wave writer did not open";
        EXPECT_EQ(opened->device->output(), default_output());
        // Past two looks at the default: a keeper that took its own output for another one would open it again.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(2.5 * default_look_seconds);
        while (std::chrono::steady_clock::now() < until) {
            EXPECT_FALSE(keeper.tend());
            EXPECT_EQ(keeper.sound(), opened);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
