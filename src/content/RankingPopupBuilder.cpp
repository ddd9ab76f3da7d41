/*
 * Assembles the season ranking pop-up on a shared frame and wires its nodes into the scripts that
 * run it. One row layout serves both the player's own row and the template cell of the scrolling
 * list. The list, the loading note and the error note occupy the same part of the face and all
 * start hidden, and the finished pop-up is handed to the manager as a node.
 */
#include "content/RankingPopupBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/FlagPictures.h"
#include "content/PopupFrames.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/UIConfig.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_Ranking.h"
#include "ui/popups/UIScrollItem_RankItem.h"
#include "ui/popups/UIScrollView_Rank.h"

namespace gemfall {

using namespace UIElements;
using namespace PopupFrames;

namespace {

constexpr glm::vec2 kFaceSize{900.0f, 620.0f};
constexpr float kRowWidth = 820.0f;
constexpr float kRowHeight = 60.0f;
// With rows of 60, gaps of 6 and a padding of 8, five rows end at 332 and the sixth starts at 338,
// so 34 units of it show at the bottom and hint that the list scrolls.
constexpr float kListHeight = 372.0f;

// A board row: rank, flag, name and score over a soft band.
UIScrollItem_RankItem& BuildRow(RectTransform& rect, glm::vec4 band, glm::vec4 rankColor) {
    // The columns hang from the row's left or right edge at mid-height, so the same offsets suit
    // the 60-unit list rows and the 72-unit player's row. Texts and flag start empty.
    const UIPalette& colors = Palette();
    Box(rect, band, 12.0f);
    auto& row = rect.gameObject().AddComponent<UIScrollItem_RankItem>();
    Transform& at = rect.transform();
    row.RankText = &Label(Element(at, "RankText", {0.0f, 0.5f}, {18.0f, 0.0f}, {110.0f, 48.0f}), "",
                          30.0f, rankColor, TextAnchor::MiddleLeft);
    row.CountryFlag = &Picture(
        Element(at, "CountryFlag", {0.0f, 0.5f}, {140.0f, 0.0f}, {54.0f, 36.0f}), Sprite{});
    row.UserNameText =
        &Label(Element(at, "UserNameText", {0.0f, 0.5f}, {214.0f, 0.0f}, {400.0f, 48.0f}), "",
               26.0f, colors.ink, TextAnchor::MiddleLeft, false);
    row.ScoreText = &Label(Element(at, "ScoreText", {1.0f, 0.5f}, {-20.0f, 0.0f}, {180.0f, 48.0f}),
                           "", 28.0f, colors.gold, TextAnchor::MiddleRight);
    // The row gets its flags through this function, which turns a country code into a picture.
    row.flagSource = [](const std::string& code) { return FlagPictures::ForCountry(code); };
    return row;
}

UIScrollView_Rank& BuildList(Transform& face) {
    const UIPalette& colors = Palette();
    RectTransform& view =
        Element(face, "ScrollViewRank", {0.5f, 0.0f}, {0.0f, 36.0f}, {kRowWidth, kListHeight});
    view.clipsChildren = true;
    view.gameObject().SetActive(false);
    // Takes the pointer anywhere in the view, between the rows too.
    Box(view, {0.0f, 0.0f, 0.0f, 0.22f}, 12.0f, true);
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    // A pull past the last row springs back, asking for the next page.
    scroll.movementType = ScrollRect::MovementType::Elastic;
    GameObject& content = GameObject::Create("Content", &view.transform());
    scroll.content = &content.AddComponent<RectTransform>();

    // The template sits beside the content node, not in it, and stays inactive, so it never shows
    // as a row itself.
    GameObject& cell = GameObject::Create("RankItem", &view.transform());
    cell.SetActive(false);
    cell.AddComponent<RectTransform>().sizeDelta = {kRowWidth, kRowHeight};
    // Needs the RectTransform added just above; without it the pointer would be null.
    BuildRow(*cell.GetComponent<RectTransform>(), {1.0f, 1.0f, 1.0f, 0.07f}, colors.ink);

    auto& list = view.gameObject().AddComponent<UIScrollView_Rank>();
    list.cellObject = &cell;
    // Must match the template's height, hence the shared constant.
    list.defaultCellSize = kRowHeight;
    list.spacing = 6.0f;
    list.contentPadding = {8, 8, 8, 8};
    list.activePadding = kRowHeight;
    list.scrollRect = &scroll;
    return list;
}

}  // namespace

void RankingPopupBuilder::Build(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Pop_Rank", kFaceSize, WordID::SeasonRanking, {0.0f, -40.0f});
    auto& popup = frame.popup.AddComponent<UIPopup_Ranking>();
    Transform& face = frame.face.transform();

    RectTransform& mine =
        Element(face, "MyRankInfo", {0.5f, 1.0f}, {0.0f, -136.0f}, {kRowWidth, 72.0f});
    // The accent colour at 0.3 opacity sets the player's row apart from the faint white list rows.
    popup.myRankInfo =
        &BuildRow(mine, {colors.accent.r, colors.accent.g, colors.accent.b, 0.3f}, colors.gold);
    Word(Element(face, "MyRank", {0.0f, 1.0f}, {62.0f, -84.0f}, {300.0f, 32.0f}), WordID::MyRank,
         22.0f, colors.secondary, TextAnchor::MiddleLeft);

    popup.scrollViewRank = &BuildList(face);
    // Placed at 36 + 372 / 2 = 222 above the face's bottom, halfway up the list's area; the error
    // note uses the same height.
    RectTransform& loading =
        Element(face, "Loading", {0.5f, 0.0f}, {0.0f, 36.0f + kListHeight * 0.5f}, {600.0f, 60.0f});
    Word(loading, WordID::Loading, 28.0f, colors.secondary);
    loading.gameObject().SetActive(false);
    popup.loading = &loading.gameObject();
    RectTransform& error =
        Element(face, "Error", {0.5f, 0.0f}, {0.0f, 36.0f + kListHeight * 0.5f}, {720.0f, 120.0f});
    Text& errorText = Word(error, WordID::NoNetwork, 26.0f, colors.ink);
    errorText.SetWrap(true);
    errorText.SetBold(false);
    error.gameObject().SetActive(false);
    popup.error = &error.gameObject();

    // Closing goes through the pop-up's script instead of hiding the node directly.
    OnClick(CloseButton(face), popup, [](UIPopup_Ranking& shown) { shown.OnClosePopup(); });
    manager.Pop_Rank = &frame.popup;
}

}  // namespace gemfall
