#pragma once
// AnnounceLocalScene: the scene of the challenge announcement; its one child (tag
// 0) is the AnnounceLocalLayer. Only one lives at a time. The back key shows the
// exit ad; on creation it asks the icon-ad page to load, so that the icon is ready
// on the challenge result.
//
//   AnnounceLocalScene::scene(mode, arg)   the screen factory; arg points to an
//                                          AnnounceLocalLayer::_tAnnounceLocalLayerArg (copied)
//   initWithMode(mode, arg)                false (nothing done) for a null arg, a second live
//                                          announcement or a mode other than 0
//   getAnnounceLayer()                     the layer (child 0), or null
//   m_g_AnnounceSceneInstance              the live announcement, or null
//   BuildRecord(record)                    the announcement record of the next match: the player's
//                                          ranking name and challenge points (read safely), a random
//                                          opponent's points, then a random nickname
//   sceneForNextMatch()                    BuildRecord, then scene(0, ...): what the game scene and
//                                          the mode select open

#include "AnnounceLocalLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class AnnounceLocalScene : public engine::Layer {
public:
    enum AnnounceLocalSceneMode { ANNOUNCE_LOCAL_SCENE_MODE_MATCH = 0 };

    static AnnounceLocalScene* m_g_AnnounceSceneInstance;

    static engine::IntrusivePtr<engine::Scene> scene(AnnounceLocalSceneMode mode, void* arg);
    static void BuildRecord(AnnounceLocalLayer::_tAnnounceLocalLayerArg& record);
    static engine::IntrusivePtr<engine::Scene> sceneForNextMatch();

    bool init() override;
    bool initWithMode(AnnounceLocalSceneMode mode, void* arg);
    AnnounceLocalLayer* getAnnounceLayer() const;

    AnnounceLocalScene() = default;

protected:
    ~AnnounceLocalScene() override;
};
