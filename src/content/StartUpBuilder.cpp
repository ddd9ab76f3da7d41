/*
 * Builds the start-up interface in code: a modal overlay holding the logo, game title, loading
 * bar, agreement pop-up, full-screen banner and load-failure panel, plus a small video banner on a
 * canvas of its own. Build creates the manager object first, then passes the overlay and the
 * manager to one helper per part. Each helper lays out its widgets, sends their clicks to the
 * manager's methods where it has a say in them, and stores references in the manager's fields,
 * through which the parts are reached afterwards. The logo pictures are painted from functions
 * that give a colour for a point, so no image files are named here. Parts start hidden, either
 * switched off in their helper or through the manager at the end of Build.
 */
#include "content/StartUpBuilder.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "content/LobbyPictures.h"
#include "content/PictureShapes.h"
#include "content/PopupFrames.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "online/BannerManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"

namespace gemfall {

using namespace PictureShapes;
using namespace UIElements;

namespace {

// Above the game's interface and its loading overlay, under the
// advertising and store packages' screens.
constexpr int kOverlayOrder = 60;
// The small video banner lies over the lobby, under its pop-ups.
constexpr int kVideoBannerOrder = 15;

// Shared by the painted pictures and the widgets: kNight also tints the agreement's dimmer and
// kGemBlue also fills the loading bar, so a change here shows in both.
constexpr glm::vec4 kNight{0.05f, 0.06f, 0.13f, 1.0f};
constexpr glm::vec4 kGemBlue{0.3f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kGemPink{1.0f, 0.38f, 0.6f, 1.0f};

// The backdrop: a deep blue night, lighter in the middle, where the logo
// stands.
glm::vec4 Backdrop(glm::vec2 p) {
    // The glow is 1 in the centre and reaches 0 at a scaled distance of 1.25. The factor 1.6
    // flattens it into a wide ellipse, ending at about 0.78 up or down. Squaring softens the edge:
    // at (0.5, 0) glow is 0.6, so 0.36 of the lighter blue is mixed in.
    const float glow = glm::clamp(1.0f - glm::length(p * glm::vec2(1.0f, 1.6f)) * 0.8f, 0.0f, 1.0f);
    return {glm::mix(glm::vec3(kNight), glm::vec3(0.16f, 0.2f, 0.42f), glow * glow), 1.0f};
}

// The maker's mark: a cut gem falling through a ring, three streaks of its
// fall above it.
glm::vec4 MakerMark(glm::vec2 p) {
    // One pixel's width when the 2 units from -1 to 1 are painted 256 pixels wide. It has to
    // change together with the size BuildLogo passes to Paint.
    constexpr float kPixel = 2.0f / 256.0f;
    glm::vec4 color(0.0f);
    const float ring = Ring(p, {0.0f, -0.05f}, 0.78f, 0.07f);
    // Each shape is laid over the colour gathered so far, so the order of these steps is the order
    // of the layers, with the ring at the bottom.
    color = Over(Ink(ring, kPixel, {0.95f, 0.78f, 0.3f, 1.0f}), color);
    // The gem: a crown over a point, its facets in two tones.
    const glm::vec2 q = p - glm::vec2(0.0f, -0.12f);
    const float crown = Box(q, {0.0f, 0.2f}, {0.42f, 0.12f}, 0.04f);
    const float point = Triangle(q, {-0.46f, 0.1f}, {0.46f, 0.1f}, {0.0f, -0.52f});
    // The smaller of two distances joins the shapes, so crown and point are inked as one outline
    // with no seam between them.
    const float gem = std::min(crown, point);
    // The border between the tones is slanted: it lies at x = -0.1 where q.y is 0.3, and at x =
    // 0.22 where q.y is -0.5.
    const bool leftFacet = q.x < -q.y * 0.4f + 0.02f;
    const glm::vec4 facet = leftFacet ? kGemBlue : glm::vec4(0.62f, 0.95f, 1.0f, 1.0f);
    color = Over(Ink(gem, kPixel, facet), color);
    const float girdle = Segment(q, {-0.44f, 0.1f}, {0.44f, 0.1f}, 0.025f);
    // The larger of two distances keeps only what lies in both shapes, which cuts the line's
    // rounded ends off at the gem's edge.
    color = Over(Ink(std::max(girdle, gem), kPixel, {0.1f, 0.35f, 0.6f, 1.0f}), color);
    // A spark on its crown.
    color = Over(Ink(Star(q, {0.2f, 0.26f}, 0.1f, 0.35f), kPixel, glm::vec4(1.0f)), color);
    // Streaks of the fall.
    for (int i = -1; i <= 1; ++i) {
        const float x = 0.2f * static_cast<float>(i);
        // The middle streak reaches up to 0.82, the outer two to 0.74.
        const float top = 0.82f - 0.08f * std::abs(static_cast<float>(i));
        const float streak = Segment(p, {x, top}, {x, 0.42f}, 0.035f);
        // Fade grows from 0 at the streak's foot to 1 at 0.82 and is taken from the opacity. The
        // middle streak thus vanishes at its tip, while the outer ones, ending at 0.74, keep about
        // a fifth of theirs.
        const float fade = glm::clamp((p.y - 0.42f) / 0.4f, 0.0f, 1.0f);
        color = Over(Ink(streak, kPixel, {kGemPink.r, kGemPink.g, kGemPink.b, 1.0f - fade}), color);
    }
    return color;
}

// Makes a canvas object under `parent` whose rectangle is stretched, and returns that rectangle
// for the parts to hang on. BuildFullBanner relies on the Canvas added here.
RectTransform& OverlayRoot(Transform& parent, const char* name, int order, bool modal) {
    GameObject& object = GameObject::Create(name, &parent);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = order;
    canvas.modal = modal;
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetStretch();
    return rect;
}

void BuildLogo(RectTransform& overlay, BannerManager& manager) {
    RectTransform& backdrop = Filling(overlay.transform(), "Logo");
    // It takes the pointers, so nothing beneath it is pressed.
    Picture(backdrop, *Paint(64, Backdrop)).raycastTarget = true;
    RectTransform& mark =
        Element(backdrop.transform(), "MakerMark", {0.5f, 0.5f}, {0.0f, 70.0f}, {220.0f, 220.0f});
    Picture(mark, *Paint(256, MakerMark));
    manager.logo = ObjectRef<GameObject>(&backdrop.gameObject());

    // The title is a child of the overlay, not of the backdrop, so the manager can show or hide it
    // apart from the logo.
    RectTransform& title =
        Element(overlay.transform(), "LogoGame", {0.5f, 0.5f}, {0.0f, -90.0f}, {600.0f, 80.0f});
    Word(title, WordID::GameTitle, 56.0f, Palette().ink);
    manager.logoGame = ObjectRef<GameObject>(&title.gameObject());
}

void BuildLoadingBar(RectTransform& overlay, BannerManager& manager) {
    const UIPalette& colors = Palette();
    RectTransform& bar =
        Element(overlay.transform(), "LoadingBar", {0.5f, 0.0f}, {0.0f, 90.0f}, {520.0f, 18.0f});
    Box(bar, {1.0f, 1.0f, 1.0f, 0.12f}, 9.0f);
    RectTransform& fill = Filling(bar.transform(), "Fill", 3.0f);
    Image& image = Box(fill, kGemBlue, 0.0f);
    // Filled and horizontal, the image shows only the share given by fillAmount. It starts at 0,
    // and the manager moves it through loadingFill.
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillAmount = 0.0f;
    // As a child of the bar, the caption appears and disappears with it.
    RectTransform& caption =
        Element(bar.transform(), "Caption", {0.5f, 1.0f}, {0.0f, 46.0f}, {520.0f, 32.0f});
    Word(caption, WordID::Loading, 24.0f, colors.secondary);
    manager.LoadingBar = ObjectRef<GameObject>(&bar.gameObject());
    manager.loadingFill = ObjectRef<Image>(&image);
}

// Makes a button with a faint face and adds the label itself, to give it the link's colour and
// weight. The click is left to the caller.
Button& LinkButton(Transform& parent, const char* name, glm::vec2 position, int word) {
    const UIPalette& colors = Palette();
    Button& link = MakeButton(parent, name, {0.5f, 0.5f}, position, {280.0f, 56.0f}, 0,
                              {1.0f, 1.0f, 1.0f, 0.08f}, colors.ink);
    RectTransform& label = Filling(link.transform(), "Text", 6.0f);
    // Blue and light, as a link reads.
    Word(label, word, 24.0f, colors.blue).SetBold(false);
    return link;
}

void BuildAgreement(RectTransform& overlay, BannerManager& manager) {
    const UIPalette& colors = Palette();
    RectTransform& dim = Filling(overlay.transform(), "AgreementDim");
    Box(dim, {kNight.r, kNight.g, kNight.b, 0.85f}, 0.0f, true);
    const PopupFrames::Frame frame =
        PopupFrames::MakeFrame(dim.transform(), "Agreement", {660.0f, 460.0f}, WordID::Terms);
    // The pop-up stays switched on inside the dimmer, which is switched off below. The manager's
    // Agreement reference is the dimmer, so one switch shows or hides both.
    frame.popup.SetActive(true);
    Transform& face = frame.face.transform();
    RectTransform& question =
        Element(face, "Question", {0.5f, 1.0f}, {0.0f, -106.0f}, {600.0f, 100.0f});
    Word(question, WordID::AgreementQuestion, 28.0f, colors.ink).SetWrap(true);
    OnClick(LinkButton(face, "ViewTerms", {-150.0f, -30.0f}, WordID::Terms), manager,
            [](BannerManager& m) { m.OnViewAgreement01(); });
    OnClick(LinkButton(face, "ViewPrivacy", {150.0f, -30.0f}, WordID::Privacy), manager,
            [](BannerManager& m) { m.OnViewAgreement02(); });
    Button& agree =
        PopupFrames::ActionButton(face, "Agree", {0.5f, 0.0f}, {0.0f, 40.0f}, WordID::Agree, true);
    OnClick(agree, manager, [](BannerManager& m) { m.OnAgree(); });
    manager.agreeButton = ObjectRef<Button>(&agree);
    dim.gameObject().SetActive(false);
    manager.Agreement = ObjectRef<GameObject>(&dim.gameObject());
}

void BuildFullBanner(RectTransform& overlay, BannerManager& manager) {
    RectTransform& banner = Filling(overlay.transform(), "BannerImageFull");
    Image& image = Box(banner, glm::vec4(1.0f), 0.0f, true);
    auto& tap = banner.gameObject().AddComponent<Button>();
    // A picture that pales under the pointer looks broken.
    tap.colors.highlighted = glm::vec4(1.0f);
    OnClick(tap, manager, [](BannerManager& m) { m.OnClickBanner(); });
    banner.gameObject().SetActive(false);
    manager.bannerImageFull = ObjectRef<Image>(&image);

    // The close button hangs on the overlay beside the banner, not inside it, so showing the
    // banner does not show the button: each has to be switched on by itself.
    Button& close = PopupFrames::CloseButton(overlay.transform());
    OnClick(close, manager, [](BannerManager& m) { m.OnClose(); });
    close.gameObject().SetActive(false);
    manager.ButtonClose = ObjectRef<Button>(&close);
    // The back button is tied to the same close button. The canvas is used without a null check,
    // so `overlay` must come from OverlayRoot.
    overlay.gameObject().GetComponent<Canvas>()->backButton = ObjectRef<Button>(&close);
}

void BuildLoadFailure(RectTransform& overlay, BannerManager& manager) {
    const UIPalette& colors = Palette();
    RectTransform& panel = Element(overlay.transform(), "LoadFailure", {0.5f, 0.5f},
                                   {0.0f, -150.0f}, {760.0f, 280.0f});
    Box(panel, colors.popupFace, 24.0f, true);
    RectTransform& what =
        Element(panel.transform(), "What", {0.5f, 1.0f}, {0.0f, -30.0f}, {700.0f, 120.0f});
    Text& text = Label(what, "", 24.0f, colors.ink);
    text.SetWrap(true);
    Button& quit = PopupFrames::ActionButton(panel.transform(), "Quit", {0.5f, 0.0f}, {0.0f, 56.0f},
                                             WordID::Quit, true);
    // Quitting needs nothing from the manager. The exit code 1 tells the system that the run
    // failed.
    quit.onClick.AddListener([] { Application::Quit(1); });
    panel.gameObject().SetActive(false);
    manager.loadFailure = ObjectRef<GameObject>(&panel.gameObject());
    // The manager gets the text apart from the panel, so it can write what went wrong before
    // showing it.
    manager.loadFailureText = ObjectRef<Text>(&text);
}

void BuildVideoBanner(Transform& root, BannerManager& manager) {
    RectTransform& canvas = OverlayRoot(root, "VideoBanner", kVideoBannerOrder, false);
    // At the top, between the grade and the gold: the lobby's corners hold
    // its buttons.
    RectTransform& banner = Element(canvas.transform(), "BannerVideoCustom", {0.5f, 1.0f},
                                    {0.0f, -12.0f}, {200.0f, 116.0f});
    Box(banner, {1.0f, 1.0f, 1.0f, 0.9f}, 10.0f, true);
    auto& tap = banner.gameObject().AddComponent<Button>();
    OnClick(tap, manager, [](BannerManager& m) { m.OnClickVideoBanner(); });
    Image& video = Box(Filling(banner.transform(), "Video", 4.0f), glm::vec4(1.0f), 0.0f);
    banner.gameObject().SetActive(false);
    // The reference is to the inner picture, but the object switched off is its parent, the
    // banner. To show the video, the parent must be switched on; switching on the picture alone
    // leaves it hidden.
    manager.bannerVideoCustom = ObjectRef<Image>(&video);
}

}  // namespace

// Creates the whole start-up interface and returns its manager. The overlay has to exist before
// the helpers that fill it, while the video banner goes straight under the root, so it does not
// depend on the overlay being shown.
BannerManager& StartUpBuilder::Build() {
    GameObject& root = GameObject::Create("BannerManager");
    BannerManager& manager = root.AddComponent<BannerManager>();
    RectTransform& overlay = OverlayRoot(root.transform(), "StartUpOverlay", kOverlayOrder, true);
    manager.overlay = ObjectRef<GameObject>(&overlay.gameObject());
    BuildLogo(overlay, manager);
    BuildLoadingBar(overlay, manager);
    BuildAgreement(overlay, manager);
    BuildFullBanner(overlay, manager);
    BuildLoadFailure(overlay, manager);
    BuildVideoBanner(root.transform(), manager);
    // The logo and bar helpers leave their parts switched on, unlike the others. These calls come
    // last because the manager has its references to them only after those helpers have run.
    manager.ShowLogo(false);
    manager.ShowLoadingBar(false);
    return manager;
}

}  // namespace gemfall
