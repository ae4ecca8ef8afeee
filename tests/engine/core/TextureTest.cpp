// Texture's release: a texture goes back to the loader that made it, and a
// texture that outlives that loader is dropped without reaching it or the loader
// installed after it, even one made at the very same address (the sanitizer build
// checks that no freed loader is reached).

#include "engine/resources/Texture.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/headless/HeadlessRunner.h"
#include "engine/services/Services.h"

namespace {

using engine::HeadlessRunner;
using engine::IntrusivePtr;
using engine::Texture;
using engine::TextureInfo;

IntrusivePtr<Texture> textTexture(HeadlessRunner& runner) {
    TextureInfo info;
    if (!runner.textures().renderText("Arial", 10.0f, "x", info)) return nullptr;
    return Texture::adopt(info, &runner.textures());
}

TEST(Texture, GoesBackToItsLoader) {
    HeadlessRunner runner;
    IntrusivePtr<Texture> texture = textTexture(runner);
    ASSERT_TRUE(texture);
    EXPECT_EQ(runner.textures().liveTextures(), 1u);
    texture.reset();
    EXPECT_EQ(runner.textures().liveTextures(), 0u);
}

TEST(Texture, OutlivingItsLoaderIsDroppedQuietly) {
    enum class After { Nothing, NewRunnerSameAddress, NewRunnerElsewhere };
    for (After after : {After::Nothing, After::NewRunnerSameAddress, After::NewRunnerElsewhere}) {
        SCOPED_TRACE(static_cast<int>(after));
        std::optional<HeadlessRunner> slot;
        slot.emplace();
        const engine::TextureLoader* first = &slot->textures();
        IntrusivePtr<Texture> old = textTexture(*slot);
        ASSERT_TRUE(old);
        slot.reset();  // the backend ends; the texture is still held

        std::optional<HeadlessRunner> elsewhere;
        IntrusivePtr<Texture> current;
        HeadlessRunner* now = nullptr;
        if (after == After::NewRunnerSameAddress) {
            slot.emplace();
            now = &*slot;
            ASSERT_EQ(&now->textures(), first) << "the new loader lives where the old one did";
        } else if (after == After::NewRunnerElsewhere) {
            elsewhere.emplace();
            now = &*elsewhere;
        } else {
            ASSERT_EQ(engine::services().textures, nullptr);
        }
        if (now) {
            current = textTexture(*now);
            ASSERT_TRUE(current);
            ASSERT_EQ(current->getId(), old->getId()) << "the new loader hands out the same id";
        }

        old.reset();  // must not release the new loader's texture of the same id
        if (now) {
            EXPECT_EQ(now->textures().liveTextures(), 1u);
            current.reset();
            EXPECT_EQ(now->textures().liveTextures(), 0u);
        }
    }
}

TEST(Texture, WithoutALoaderNothingIsReleased) {
    HeadlessRunner runner;
    TextureInfo info;
    ASSERT_TRUE(runner.textures().renderText("Arial", 10.0f, "x", info));
    Texture::adopt(info, nullptr).reset();
    EXPECT_EQ(runner.textures().liveTextures(), 1u);
    runner.textures().release(info.id);
}

}  // namespace
