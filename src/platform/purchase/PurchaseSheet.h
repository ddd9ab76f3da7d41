#pragma once

#include <functional>
#include <string>

#include "platform/core/ObjectRef.h"

namespace gemfall {

class Button;
class Canvas;
class RectTransform;
class Text;
class Transform;

// The words of the sheet, in the player's language; the game gives its own.
struct PurchaseSheetWords {
    std::string heading = "Confirm your purchase";
    std::string buy = "Buy";
    std::string cancel = "Cancel";
    // Under the price: that the desktop charges nothing.
    std::string note = "Test store: no money is charged.";
};

// The store's confirmation sheet as a phone shows it: the game dimmed
// behind, a panel rising from the bottom with the product, its price and
// Buy / Cancel. Modal: while it is up nothing of the game takes a press,
// and the back key cancels. Built once, hidden.
class PurchaseSheet {
public:
    // Over the game's canvases, and over a running advertisement.
    static constexpr int kSortingOrder = 1100;

    struct Actions {
        std::function<void()> buy;
        std::function<void()> cancel;
    };

    void Build(Transform& parent, Actions actions);
    void Open(const std::string& title, const std::string& price, const PurchaseSheetWords& words);
    // Shrinks the panel to the canvas when the canvas is smaller than it (a
    // small window, a large interface scale); before the layout of a frame.
    void Fit();
    void Close();
    bool isOpen() const;

    // Its parts, for screenshots and tests; null before Build.
    Canvas* canvas() const;
    Button* buyButton() const;
    Button* cancelButton() const;
    Text* title() const;
    Text* price() const;

private:
    ObjectRef<Canvas> canvas_;
    ObjectRef<RectTransform> root_;
    ObjectRef<RectTransform> panel_;
    ObjectRef<Text> heading_;
    ObjectRef<Text> title_;
    ObjectRef<Text> price_;
    ObjectRef<Text> note_;
    ObjectRef<Button> buy_;
    ObjectRef<Text> buyCaption_;
    ObjectRef<Button> cancel_;
    ObjectRef<Text> cancelCaption_;
};

}  // namespace gemfall
