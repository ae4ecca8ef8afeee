#pragma once
// RegisterScene: a new player chooses the name the ranking lists them under. The
// player types at most 8 characters into the edit box and presses the entry button
// (or Enter in the box); the scene registers the name with RegisterSetWebAPI, keeps
// the progress panel up for at least 1.2 s and fades to the title, whatever the
// registration's outcome. The privacy button opens the privacy policy in the
// browser. A name that cannot be sent (empty, only spaces, nothing visible in it,
// control characters, more than 8 characters, damaged text; the same rule as the
// ranking service's, NameRules) is not sent: a message under the box says why,
// and the entry button stays. The back key shows the exit ad.
//
//   RegisterScene::scene()   the screen factory: a new scene holding the layer (no tag)
//   updateGame(dt)           the per-frame step machine (states 0 to 5), every 0.016 s
//   replaceScene()           leave for the title under a 0.5 s fade, once
//   CheckName(name)          "" when name may be registered, else the message that says why not
//   getState() / getEditBox() / getMessage()   for the pilots and tests
//
// Tags (tag doubles as z-order): 0 backdrop shade, 1 panel, 3 entry button,
// 4 privacy button, 5 edit box, 6 progress shade, 7 loading panel, 8 status label,
// 9 the input message.

#include <memory>
#include <string>

#include "NameRules.h"
#include "RegisterSetWebAPI.h"
#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/SystemText.h"
#include "engine/widgets/EditBox.h"

class RegisterScene : public engine::Layer, public engine::EditBoxDelegate {
public:
    enum {
        TAG_SHADE = 0,
        TAG_PANEL = 1,
        TAG_ENTRY = 3,
        TAG_PRIVACY = 4,
        TAG_EDIT_BOX = 5,
        TAG_PROGRESS_SHADE = 6,
        TAG_LOADING = 7,
        TAG_STATUS = 8,
        TAG_MESSAGE = 9,
    };
    static constexpr int kMaxNameLength = static_cast<int>(NameRules::kMaxChars);  // characters (code points)
    static constexpr float kMinimumProgress = 1.2f;  // seconds the progress panel stays at least

    static engine::IntrusivePtr<engine::Scene> scene();
    static std::string CheckName(const std::string& name);

    bool init() override;
    void onEntryFinished() override;
    void updateGame(float dt);
    void replaceScene();

    int getState() const { return m_state; }
    engine::EditBox* getEditBox() const;
    std::string getMessage() const;

    // The box's notifications: only a refused input is answered (with its message),
    // and Enter presses the entry button.
    void editBoxTextRefused(engine::EditBox* box, engine::EditBoxRefusal why) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

protected:
    ~RegisterScene() override;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    bool pressEntry();
    void showMessage(const std::string& text);

    int m_state = 0;
    float m_timer = 0.0f;
    std::string m_name;
    bool m_leaving = false;
    bool m_entry_finished = false;
    bool m_refused = false;  // the box refused part of the input now being taken
    std::unique_ptr<RegisterSetWebAPI> m_register;
};
