#pragma once
// Everything of the engine core in one include, part by part (see docs/CONVENTIONS.md
// for the map of the engine).

// base: values, ownership, log, the shared random generator
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Rect.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
// scene graph and the scene runner
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Scenery.h"
#include "engine/scene/SceneryStrip.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"
// animation
#include "engine/animation/Action.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Easing.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
// text
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"
// input
#include "engine/input/InputListener.h"
#include "engine/input/InputRouter.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
// resources
#include "engine/resources/PropertyList.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureStore.h"
// widgets
#include "engine/widgets/EditBox.h"
#include "engine/widgets/EditBoxDelegate.h"
#include "engine/widgets/ScrollView.h"
// drawing
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
// services the backend provides
#include "engine/services/Browser.h"
#include "engine/services/Clipboard.h"
#include "engine/services/FileService.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MessageBox.h"
#include "engine/services/Services.h"
#include "engine/services/TextInput.h"
#include "engine/services/TextInputClient.h"
#include "engine/services/WebView.h"
#include "engine/services/WebViewService.h"
// platform interfaces: what a backend drives and implements
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/TextureLoader.h"
