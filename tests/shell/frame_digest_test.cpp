// A change detector for one renderer, Mesa's llvmpipe (the software renderer under Xvfb at 1920 x 1080 x 24, as
// test.sh and CI run it): whole frames of the show, rendered offscreen through the real start-up and timeline from
// the repository's filez/, compared byte for byte with the frames that renderer drew when they were recorded, by
// the SHA-256 of each frame's RGBA pixels. The times cover every block of the timeline (sprites, objects, bars,
// dial, title words, end credits) and most of their windows, so work on speed that moves a single pixel of any of
// them fails here. It says nothing about whether a frame is right, only that it is unchanged, and only on
// llvmpipe: another renderer rounds its blending and rasterises its edges its own way.
//
// To retake the digests, after a change that is meant to alter the picture or to record them on another
// renderer: run the test with IGNITE_PRINT_FRAME_DIGESTS=1, under the same display as the other tests, e.g.
//   IGNITE_PRINT_FRAME_DIGESTS=1 scripts/virtual-display.sh build/tests/shell/frame_digest_tests
// It prints the table of the frames it drew, to paste over `expected_frames` below.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "scratch_show.h"
#include "shell/renderer_warm_up.h"
#include "shell/startup.h"

namespace {

struct ExpectedFrame {
    double seconds;      // show time; the spin angle is that of a steady 60 fps run
    const char* sha256;  // of the frame's pixels, row by row from the top, R G B A
    const char* shows;   // what is on screen, for the reader
};

// clang-format off
const ExpectedFrame expected_frames[] = {
    {1.41,   "da3178fbc05c1c5312f10bc88c7a332e37f3776281aa602cf706c44182d383ee", "the first beat word"},
    {3,      "068cc5b9e80f9599996d66a53b11a7620ca9d4b17c5f6f5e78a6879e6ef43458", "the presenting line"},
    {4.5,    "2654cd329d8329b08544711891d7eea6f4382d7b53c4ac6980529324eb514ef3", "the dial, one ring copy, and the demo's name"},
    {7,      "00b427ff4ef552a65ca739726927d2dc3c7c1b56ecd19a5beffcb474b455704e", "the dial, two ring copies"},
    {8.5,    "9263d9693e428d73d05cfa4deed2b845271746652d7ced62caa2881fada5e082", "the dial, six ring copies"},
    {9.45,   "62351f3239bd4428aaf14af801aa89a0e9412f5924a1c10a5efea0ec60e5ac5e", "the cross bars and a beat word"},
    {13,     "ef9eee0c183a0cce3e95d8b83ea3b1d43bfdda25326beffb9ad2c78b05616310", "the cow over the sweep bars"},
    {15,     "78d375ec4997dccc261729ec23a9f7f898c32b8a423c909f1d86b3c5551d2714", "the cow late in its window"},
    {16,     "813d5f740f3ddb1bf7c5629391790765781823d4f342b21972635ea2893a6132", "the dial, four ring copies, over the sweep bars"},
    {22,     "8f398c175aacf74874e21075bcbd59d8e67cf9c97bda908a2a56c09ddbf6c628", "a small picture gliding out"},
    {24.6,   "945ca8312edcdbcbb028d38fef0442c0cde46f08c27af119400e0f389660ea93", "a beat word over a small picture"},
    {27.5,   "a89131306297b741952c82b9c3b8c5c8c867943f6e2dc724cce7fdb2869a89a4", "the background climbing, the glenz object and a beat word"},
    {30,     "81b0eead741455771ae06c4e4433960f1e6a0d897e4c91d06ceb9aead45764d9", "the last frame of the sweep bars"},
    {36,     "e35e6b174034839e762a8696b614ca065c84243386ad42b5bf569aa5211f6da0", "the multi-glenz object"},
    {44,     "53c170e79d6a9fa21d9edcb2c1058b5e77cd92972e9755ea37d753d71f68d7c0", "the Commodore object"},
    {45,     "d06a396e906c94d669501e4104c82ba7176d129db5161c3dc144337154f122a0", "the Amigas object"},
    {48,     "4dc76533f58a1811ba7950ab8b679bbaf2a60de5b94b35d5f5c657cd4c3aa5b0", "a small picture over the Amigas object"},
    {52,     "3c47e442ef2e06bc5f53665fe49b8f45c8bd5eb7a52c59e7db1ab8c56384babc", "the first karate frame"},
    {60,     "84c60553bbce6f09cdd53680b2ab3aab701552f13c42851ddeb06cc6543ec77b", "the figure gliding in over the karate frame"},
    {62.3,   "e01d7ecb793502414e306983fcda7e10e9e957b9394602e28b6818b0370f2b2d", "the karate frames nested"},
    {70,     "82fcca05ac77e10cea29de58c8c73730bca27728e2c9ea59ef09027923b944e9", "the multi object drawn twice"},
    {84.3,   "11337eed1ffaa7cf9044d6e88c41e548ab8dedfc47156d978a2295deb7f898d7", "a beat word after the multi object"},
    {85,     "699a69ce0601a4a5b5230c2e94019c991bab36612ba48b908ac7ce7252f4414b", "the Atari object and a beat word"},
    {100,    "200280eceebe52392a4907eec4a9c805897238ca15d3fdf764a865d05b0191e2", "the Atari object near its end"},
    {105,    "5ef40dfe7ad7cbb8056f240c85d8281c18275cc9107567e63062bb8e32939714", "the gizmo object"},
    {110.5,  "26e7001a6121d0ed3d5bd08db4421860a986bfdd1aab0c90d8b165c17c7b5475", "the background fading, the tree picture coming"},
    {112,    "e00d76934de20adedfe0f23aa0be0eb5a0712eebe4a4f32739e42658e7008a4e", "the dancing tree"},
    {114,    "aed127f1a1dbbbd6a1c5d6a1491e1730696f92a93fbb0b59f0489d50492c51ac", "the tree and the first line over it"},
    {120,    "a752d18ec6452b9e0fb156042ac7609398ac6bb417adb92d2d1b1b76a1090a9e", "the tree with the note on the music"},
    {136,    "06b1c86a4ff9eaed9e2250d57c8238607a82beeebfa7bc1f707ce5df29c9a44a", "the first half-size picture dropping in"},
    {138.5,  "00abda09964fc9e09bfc98717fa89be436dc4c90cabc3ccafbb11ce10281043b", "both half-size pictures, 1988 and 2020"},
    {144,    "9905880c29e10dfa5ea9d54aa0e1158e65caec470d72e0417279379fcdb49380", "the closing picture, the end object and the first credits"},
    {150,    "690dd5ae1f82afd66f991dfe2df9c781c15109ea6d677e7e21b7e707a557706b", "the end object and every credit line"},
    {160,    "9c28e2fb4376df5de40af9f2e8b61a681a64fe58d2b49b74b502d6728a315791", "late in the end credits"},
    {166,    "575b7d160f979f85aed53d4ab783352269fac7b21cebc5a9f0529a4688a4db99", "the closing line"},
    {171,    "d7489c5f92e95426f405806b89a221d798c8dd31992b20de26caf7a97789fc99", "the last second: black"},
};
// clang-format on

std::string sha256_hex(const sf::Image& image) {
    const std::size_t bytes = std::size_t{image.getSize().x} * image.getSize().y * 4;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(image.getPixelsPtr(), bytes, digest, &length, EVP_sha256(), nullptr) != 1) {
        return "no digest";
    }
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

TEST(LlvmpipeFrameDigests, EveryBlockDrawsThePixelsRecordedOnThatRenderer) {
    ASSERT_TRUE(std::filesystem::exists(repository_assets() + "/1920x2261.png"))
        << "the show's assets are not in " << repository_assets();
    std::filesystem::current_path(std::filesystem::path(repository_assets()).parent_path());

    ShowResources show;
    std::ostringstream said;
    ASSERT_EQ(load_show(show, said), StartupOutcome::ready) << said.str();
    EXPECT_EQ(said.str(), "") << "a model of the show did not read cleanly";
    // Loading compiles the shader that draws the fade at 110.5 s in one pass, to the same pixels as two draws.
    EXPECT_TRUE(show.cross_fade.ready()) << "the cross-fade's shader was not compiled with the show";
    sf::RenderTexture target;
    ASSERT_TRUE(make_capture_target(target, show, CaptureSize{}, "frame_digest_tests"));
    ShowAssets assets = show_assets(show);
    // As every program that draws the show does before its first frame: the frames after it are the same.
    warm_up_renderer(target, assets);

    const bool print = std::getenv("IGNITE_PRINT_FRAME_DIGESTS") != nullptr;
    for (const ExpectedFrame& frame : expected_frames) {
        render_frame(target, assets, frame_show_time(frame.seconds), steady_spin_angle(frame.seconds));
        const std::string seen = sha256_hex(target.getTexture().copyToImage());
        if (print) {
            char when[16];
            std::snprintf(when, sizeof when, "%g,", frame.seconds);
            std::printf("    {%-7s \"%s\", \"%s\"},\n", when, seen.c_str(), frame.shows);
        }
        EXPECT_EQ(seen, frame.sha256) << "frame at " << frame.seconds << " s (" << frame.shows << ")";
    }
}

}  // namespace
