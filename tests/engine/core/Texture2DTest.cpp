// Texture2D's release: a texture goes back to the loader that made it, and a
// texture that outlives that loader is dropped without reaching it or the loader
// installed after it, even one made at the very same address (the sanitizer build
// checks that no freed loader is reached).

#include "engine/Texture2D.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/HeadlessRunner.h"
#include "engine/Services.h"

namespace {

using engine::HeadlessRunner;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureInfo;

RefPtr<Texture2D> textTexture(HeadlessRunner& runner) {
    TextureInfo info;
    if (!runner.textures().renderText("Arial", 10.0f, "x", info)) return nullptr;
    return Texture2D::adopt(info, &runner.textures());
}

TEST(Texture2D, GoesBackToItsLoader) {
    HeadlessRunner runner;
    RefPtr<Texture2D> texture = textTexture(runner);
    ASSERT_TRUE(texture);
    EXPECT_EQ(runner.textures().liveTextures(), 1u);
    texture.reset();
    EXPECT_EQ(runner.textures().liveTextures(), 0u);
}

TEST(Texture2D, OutlivingItsLoaderIsDroppedQuietly) {
    enum class After { Nothing, NewRunnerSameAddress, NewRunnerElsewhere };
    for (After after : {After::Nothing, After::NewRunnerSameAddress, After::NewRunnerElsewhere}) {
        SCOPED_TRACE(static_cast<int>(after));
        std::optional<HeadlessRunner> slot;
        slot.emplace();
        const engine::TextureLoader* first = &slot->textures();
        RefPtr<Texture2D> old = textTexture(*slot);
        ASSERT_TRUE(old);
        slot.reset();  // the backend ends; the texture is still held

        std::optional<HeadlessRunner> elsewhere;
        RefPtr<Texture2D> current;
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

TEST(Texture2D, WithoutALoaderNothingIsReleased) {
    HeadlessRunner runner;
    TextureInfo info;
    ASSERT_TRUE(runner.textures().renderText("Arial", 10.0f, "x", info));
    Texture2D::adopt(info, nullptr).reset();
    EXPECT_EQ(runner.textures().liveTextures(), 1u);
    runner.textures().release(info.id);
}

}  // namespace
