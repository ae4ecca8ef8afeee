// SdlAudioService under SDL's dummy audio driver: the real mixer runs, nothing is heard.

#include "engine/sdl/SdlAudioService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenDrivers.h"
#include "SoundFixtures.h"
#include "engine/services/Services.h"

namespace {

namespace fs = std::filesystem;
using engine::sdl::SdlAudioService;

// Gives each test a small sound folder of its own and points the global services at it, so that a
// name like "Sound/hit.wav" is found below m_dir. The audio service is a local of each test body,
// so it is gone before TearDown puts the old services back and deletes the files it read.
class SdlAudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::useOffscreenDrivers();  // never sound on the machine running the tests
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process use the same path in turn, which works because TearDown removes it.
        m_dir = fs::temp_directory_path() / ("treeline-audio-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Sound");
        ASSERT_TRUE(fixtures::writeFile((m_dir / "Sound/hit.wav").string(), fixtures::sineWav(0.2)));
        ASSERT_TRUE(fixtures::writeFile((m_dir / "Sound/loop.mp3").string(), fixtures::silentMp3(40)));
        // Starts with a RIFF tag but ends after seven bytes: the file is found and opened, yet
        // there is no sound to decode. This is a different failure from a missing file.
        ASSERT_TRUE(fixtures::writeFile((m_dir / "Sound/broken.wav").string(), {'R', 'I', 'F', 'F', 1, 2, 3}));
        m_saved = engine::services();
        m_files = std::make_unique<engine::StdFileService>(m_dir.string(), (m_dir / "data").string());
        // The services hold only a raw pointer; m_files stays the owner and outlives its use, as
        // TearDown swaps the pointer out before the fixture is destroyed.
        engine::services().files = m_files.get();
    }
    void TearDown() override {
        engine::services() = m_saved;
        // With an error code remove_all reports a failure instead of throwing, so a leftover file
        // cannot fail a test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
    engine::Services m_saved;
    std::unique_ptr<engine::StdFileService> m_files;
};

TEST_F(SdlAudioServiceTest, PlaysAndStopsEffectsById) {
    SdlAudioService audio;
    ASSERT_TRUE(audio.available()) << "the dummy driver opens like a device";

    struct Case {
        const char* file;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"Sound/hit.wav", true},
        {"Sound/loop.mp3", true},
        {"Sound/missing.wav", false},
        {"Sound/broken.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Runs for the missing and the broken file too, so a failed preload has to leave
        // playEffect able to answer 0.
        audio.preloadEffect(c.file);
        // Looped, because the 0.2 second sound could otherwise end by itself before the checks
        // below.
        unsigned id = audio.playEffect(c.file, true);
        EXPECT_EQ(id != 0, c.plays);
        EXPECT_EQ(audio.isEffectPlaying(id), c.plays);
        // For the two files that do not play, id is 0 here, so stopping and asking about id 0 is
        // covered as well.
        audio.stopEffect(id);
        EXPECT_FALSE(audio.isEffectPlaying(id));
    }

    // Ids are never reused: a stale id stops nothing, even when its channel is busy again.
    unsigned a = audio.playEffect("Sound/hit.wav", true);
    audio.stopEffect(a);
    unsigned b = audio.playEffect("Sound/hit.wav", true);
    EXPECT_NE(a, b);
    audio.stopEffect(a);
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.stopEffect(b);
    EXPECT_FALSE(audio.isEffectPlaying(b));
}

TEST_F(SdlAudioServiceTest, PausesResumesAndStopsAllEffects) {
    SdlAudioService audio;
    ASSERT_TRUE(audio.available());
    std::vector<unsigned> ids;
    // More looping effects than the first set of channels: the mixer grows.
    for (int i = 0; i < 20; ++i) ids.push_back(audio.playEffect(i % 2 ? "Sound/hit.wav" : "Sound/loop.mp3", true));
    // Asked only after all 20 have started, so an early effect lost while the mixer grew would
    // show.
    for (unsigned id : ids) EXPECT_TRUE(audio.isEffectPlaying(id)) << id;

    audio.pauseAllEffects();
    // Effects and music differ here: a paused effect still counts as playing, while isMusicPlaying
    // turns false on pause.
    for (unsigned id : ids) EXPECT_TRUE(audio.isEffectPlaying(id)) << "a paused effect keeps its place";
    audio.resumeAllEffects();
    // Stopping one effect from the middle must leave its neighbour ids[4] running, even straight
    // after a pause and resume of the whole set.
    audio.stopEffect(ids[3]);
    EXPECT_FALSE(audio.isEffectPlaying(ids[3]));
    EXPECT_TRUE(audio.isEffectPlaying(ids[4]));
    audio.stopAllEffects();
    for (unsigned id : ids) EXPECT_FALSE(audio.isEffectPlaying(id)) << id;
}

// One service goes through the whole sequence, so each check depends on the state left by the
// calls before it; moving a step changes what the later ones prove.
TEST_F(SdlAudioServiceTest, MusicFollowsPlayPauseResumeStop) {
    SdlAudioService audio;
    ASSERT_TRUE(audio.available());
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("Sound/loop.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic(false);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "a stopped piece does not come back on resume";
    audio.playMusic("Sound/loop.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying()) << "stopped without release, the piece plays again";
    // Started while the first piece is still playing, with no stop in between, and from a WAV
    // instead of an MP3.
    audio.playMusic("Sound/hit.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying()) << "another piece replaces it";
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("Sound/missing.mp3", true);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlAudioServiceTest, VolumesAreClampedAndKept) {
    SdlAudioService audio;
    struct Case {
        float set;
        float kept;
    };
    // The order separates clamping from ignoring: after 1.0, setting -0.3 must give 0 and not keep
    // 1, and 2.0 must then give 1 and not stay at 0.
    const std::vector<Case> cases = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.3f, 0.0f}, {2.0f, 1.0f}};
    unsigned id = audio.playEffect("Sound/hit.wav", true, 1.0f, 0.0f, 0.5f);
    audio.playMusic("Sound/loop.mp3", true);
    for (const Case& c : cases) {
        audio.setEffectsVolume(c.set);
        audio.setMusicVolume(c.set);
        EXPECT_FLOAT_EQ(audio.effectsVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.kept);
    }
    // The loop went through volume 0 twice, for 0.0 and for -0.3, so an effect turned down to
    // nothing still counts as playing.
    EXPECT_TRUE(audio.isEffectPlaying(id)) << "a volume change does not stop anything";
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(SdlAudioServiceTest, WithoutADeviceItPlaysSilently) {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    {
        SdlAudioService audio;
        // A device that fails to open does not make the service unavailable: it still hands out
        // ids and keeps track of what is playing, and only silent() tells the difference.
        EXPECT_TRUE(audio.available());
        EXPECT_TRUE(audio.silent());
        unsigned id = audio.playEffect("Sound/hit.wav", true);
        EXPECT_TRUE(audio.isEffectPlaying(id));
        audio.playMusic("Sound/loop.mp3");
        EXPECT_TRUE(audio.isMusicPlaying());
    }
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    SdlAudioService normal;
    EXPECT_FALSE(normal.silent()) << "the driver asked for opens again";
}

TEST_F(SdlAudioServiceTest, EverythingIsSafeAfterEnd) {
    SdlAudioService audio;
    unsigned id = audio.playEffect("Sound/hit.wav", true);
    audio.playMusic("Sound/loop.mp3", true);
    audio.end();
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_FALSE(audio.isMusicPlaying());
    // After end() an effect gets id 0, the same answer as for a file that cannot be played.
    EXPECT_EQ(audio.playEffect("Sound/hit.wav"), 0u);
    // From here to the second end() there is nothing to compare; the calls pass by returning
    // without a crash.
    audio.playMusic("Sound/loop.mp3");
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopEffect(id);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopMusic(true);
    audio.end();
    EXPECT_FALSE(audio.isMusicPlaying());

    // The first service is ended but still exists, and its destructor runs after this one's, as
    // locals are destroyed in reverse order.
    SdlAudioService again;  // the device opens again after a full end
    EXPECT_TRUE(again.available());
    EXPECT_NE(again.playEffect("Sound/hit.wav"), 0u);
}

}  // namespace
