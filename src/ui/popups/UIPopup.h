#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace gemfall {

class GameObject;
class Image;
class UIGlobal;
struct Sprite;
struct TableCharacterInfo;

// The base of every pop-up of the pop-up stack. The pop-up manager alone
// opens and hides pop-ups; a pop-up asks to be closed through OnClosePopup.
class UIPopup : public Component {
public:
    // The pop-up asks to be closed (its close or OK button): this pop-up is
    // closed, wherever it lies in the stack, and nothing else.
    virtual void OnClosePopup();
    // Clean-up the manager runs just before it hides the pop-up.
    virtual void ClosePopup() {}
    // The pop-up must be answered by one of its buttons: the back key leaves
    // it open.
    virtual bool RefusesBackKey() const { return false; }
    // The back key closed the pop-up: one that waits for an answer gives it
    // here (as its Cancel, or its OK when it has only that), once.
    virtual void OnBackKeyClosed() {}
    // The button the keys start from when the pop-up comes on top (its main
    // action), or null.
    virtual GameObject* GetDefaultFocus() const { return nullptr; }

protected:
    // What every pop-up's buttons do alike.
    static void PlayClickSound();
    static void ShowLoadingOverlay(bool show);
    // The gold counter and level badge over the pop-ups, or null.
    static UIGlobal* GlobalBar();
    // A rewarded advertisement; `answer(1)` when it was watched to its
    // reward, else 0 (also when there is no advertising at all).
    static void WatchRewardedAd(std::function<void(int)> answer);
    // The fighter on its stand: its model turning where the picture's element
    // has a model view that can show it, else its portrait.
    static void ShowFighter(Image& picture, const TableCharacterInfo& fighter,
                            const std::function<Sprite(const std::string&)>& portrait);
};

}  // namespace gemfall
