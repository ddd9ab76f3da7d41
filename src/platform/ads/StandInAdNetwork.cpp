/*
 * Plays the part of an ad network inside the running engine: it times initialisation, loads and
 * shows frame by frame and draws the ad through its AdScreen. A unit goes from idle to loading to
 * ready, and Show makes it idle again. Listener calls are not made from the call or timer that
 * causes them: Raise queues an event, and Deliver hands it over in a later Update. Settings and
 * the creative source are static and outlive an engine, while the network object belongs to the
 * engine that made it. One ad at most is on screen, held in showing_.
 */
#include "platform/ads/StandInAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace gemfall {

namespace {

// One copy for the whole process, made on first use, so settings given before any network exists
// are kept for it.
AdStandInSettings& Settings() {
    static AdStandInSettings settings;
    return settings;
}

// Timers count down in float steps of a frame: a few steps summed may miss
// their mark by a rounding error, which must not cost a frame.
constexpr float kTimeSlack = 1e-4f;

const char* FormatName(AdFormat format) {
    return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

AdNetwork& AdNetwork::Get() {
    return StandInAdNetwork::Instance();
}

AdNetwork* AdNetwork::Existing() {
    return StandInAdNetwork::Existing();
}

namespace {

// Tests make many engines one after another: a network belongs to the
// engine that made it.
struct Made {
    ObjectRef<StandInAdNetwork> network;
    int runId = 0;
};

Made& Current() {
    static Made made;
    return made;
}

}  // namespace

// Both tests are needed: the run id turns away a network of an earlier engine, and the reference
// gives null once the object is gone. Without a current engine there is no id to compare with.
StandInAdNetwork* StandInAdNetwork::Existing() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    const Made& made = Current();
    return made.runId == Engine::Current().runId() ? made.network.Get() : nullptr;
}

StandInAdNetwork& StandInAdNetwork::Instance() {
    if (StandInAdNetwork* network = Existing()) {
        return *network;
    }
    GameObject& object = GameObject::Create("StandInAdNetwork");
    // Keeps the network, with its loaded units and its screen, across scene changes.
    SceneManager::DontDestroyOnLoad(object);
    StandInAdNetwork& network = object.AddComponent<StandInAdNetwork>();
    Current() = {ObjectRef<StandInAdNetwork>(&network), Engine::Current().runId()};
    return network;
}

// Loads look at the fill and the failure when they end, so a change reaches loads already under
// way; an open ad keeps the length and early closing it started with.
void StandInAdNetwork::Use(const AdStandInSettings& settings) {
    Settings() = settings;
}

const AdStandInSettings& StandInAdNetwork::settings() {
    return Settings();
}

// An empty function stands for the default creative; Open tests for that.
std::function<AdCreative()>& StandInAdNetwork::Creative() {
    static std::function<AdCreative()> creative;
    return creative;
}

void StandInAdNetwork::SetCreative(AdCreative creative) {
    // The creative is kept inside the function, which hands out a fresh copy for each ad.
    Creative() = [creative = std::move(creative)] { return creative; };
}

// The source is asked anew each time an ad opens, so what it returns may change between ads.
void StandInAdNetwork::SetCreativeSource(std::function<AdCreative()> source) {
    Creative() = std::move(source);
}

void StandInAdNetwork::UseDefaultCreative() {
    Creative() = nullptr;
}

void StandInAdNetwork::Awake() {
    // Its own draws, seeded from the game's seed: a headless run fills the
    // same loads every time without taking draws from the game.
    fillDraws_.seed(static_cast<std::uint32_t>(Random::seed() ^ 0x5eed'ad00u));
    // Room for a usual burst of events, so the two lists seldom need to grow while the game runs.
    events_.reserve(16);
    delivering_.reserve(16);
    screen_.Build(transform(), {[this] { OnClose(); }, [this] { OnSkip(); },
                                [this] { OnCallToAction(); }});
}

void StandInAdNetwork::SetSdkKey(const std::string& key) {
    // Nothing checks the key here; it is never logged.
    (void)key;
}

// Callbacks gather in one list that the next Initialised event empties. A call while the timer
// runs joins the list without restarting the timer, and a call after initialisation is still
// answered through the queue, not at once.
void StandInAdNetwork::Initialize(std::function<void()> initialised) {
    if (initialised) {
        initialisedCallbacks_.push_back(std::move(initialised));
    }
    if (initialized_) {
        Raise(EventKind::Initialised, AdFormat::Interstitial, {});
        return;
    }
    if (!initialising_) {
        initialising_ = true;
        initialiseLeft_ = settings().initializeSeconds;
        initialiseFrame_ = Time::frameCount();
    }
}

// A load asked for too early is answered with a failure, but one for a unit already loading or
// ready is ignored without an event, so the caller must not wait for a second answer.
void StandInAdNetwork::Load(AdFormat format, const std::string& unit) {
    if (!initialized_) {
        Raise(EventKind::LoadFailed, format, unit, "not initialised");
        return;
    }
    Unit& state = units_[{format, unit}];
    if (state.state != UnitState::Idle) {
        return;
    }
    state.state = UnitState::Loading;
    state.loadLeft = settings().loadSeconds;
    state.startFrame = Time::frameCount();
}

// Uses find because operator[] would add an entry for a unit that was merely asked about.
bool StandInAdNetwork::IsReady(AdFormat format, const std::string& unit) const {
    const auto found = units_.find({format, unit});
    return found != units_.end() && found->second.state == UnitState::Ready;
}

void StandInAdNetwork::Show(AdFormat format, const std::string& unit) {
    // A preview counts as a showing ad too. The refused unit stays ready.
    if (showing_) {
        Raise(EventKind::DisplayFailed, format, unit, "another ad is showing");
        return;
    }
    const auto found = units_.find({format, unit});
    if (found == units_.end() || found->second.state != UnitState::Ready) {
        Raise(EventKind::DisplayFailed, format, unit, "ad not ready");
        return;
    }
    // Used up before the failure is looked at, so a failed show costs the ad as well, and the game
    // may load the unit again while this one is on screen.
    found->second.state = UnitState::Idle;
    const AdStandInSettings& now = settings();
    if (now.failure == AdFailure::Show) {
        Raise(EventKind::DisplayFailed, format, unit, "show error");
        return;
    }
    Showing showing;
    showing.format = format;
    showing.unit = unit;
    showing.length = now.lengthSeconds;
    showing.closesEarly = now.failure == AdFailure::Close;
    Open(std::move(showing));
    Raise(EventKind::Displayed, format, unit);
}

// Puts an ad up as if it had been watched for the given time, without touching the units. A
// preview raises no events of its own, but a real ad that it replaces still gets its Hidden.
void StandInAdNetwork::ShowPreview(AdFormat format, float watchedSeconds) {
    if (showing_) {
        CloseAd();
    }
    Showing showing;
    showing.format = format;
    showing.unit = "preview";
    showing.length = settings().lengthSeconds;
    showing.elapsed = std::clamp(watchedSeconds, 0.0f, showing.length);
    showing.preview = true;
    Open(std::move(showing));
}

void StandInAdNetwork::Open(Showing showing) {
    // A rewarded ad can be closed only at its full length; an interstitial after the fixed wait,
    // or at its end if that comes sooner.
    showing.closableAt = showing.format == AdFormat::Rewarded
                             ? showing.length
                             : std::min(kInterstitialCloseSeconds, showing.length);
    // Matters for a preview that starts at its full length: it opens with the reward caption and
    // the cross, and no Rewarded event follows.
    showing.rewardEarned =
        showing.format == AdFormat::Rewarded && showing.elapsed + kTimeSlack >= showing.length;
    showing.startFrame = Time::frameCount();
    const AdCreative creative = Creative() ? Creative()() : AdCreative::Default();
    // Kept for the call-to-action button, so a press opens the address of the ad on screen even if
    // the source has changed since.
    openedUrl_ = creative.url;
    // Set before PresentShow, which reads showing_ without a test, and the screen is opened before
    // its countdown is filled in.
    showing_ = std::move(showing);
    screen_.Open(showing_->format, creative);
    PresentShow();
}

void StandInAdNetwork::Update() {
    // Events raised before this frame first: an answer never overtakes the
    // time that passes after it.
    Deliver();
    const float delta = Time::unscaledDeltaTime();
    AdvanceInitialisation(delta);
    AdvanceLoads(delta);
    AdvanceShow(delta);
}

// Due on the next frame at the earliest, so a caller such as Show has returned before the listener
// hears of it. Frame numbers only grow, which keeps the queue sorted by dueFrame.
void StandInAdNetwork::Raise(EventKind kind, AdFormat format, const std::string& unit,
                             std::string error) {
    events_.push_back({kind, format, unit, std::move(error), Time::frameCount() + 1});
}

void StandInAdNetwork::Deliver() {
    const std::int64_t frame = Time::frameCount();
    // The queue is sorted by due frame, so everything before the first event that is not yet due
    // can go out.
    const auto due = std::find_if(events_.begin(), events_.end(),
                                  [frame](const Event& e) { return e.dueFrame > frame; });
    if (due == events_.begin()) {
        return;
    }
    delivering_.clear();
    // Moved to a second list first: a listener may call Load or Show, which append to events_, and
    // that must not disturb the list being walked.
    std::move(events_.begin(), due, std::back_inserter(delivering_));
    events_.erase(events_.begin(), due);
    for (const Event& event : delivering_) {
        if (event.kind == EventKind::Initialised) {
            initialized_ = true;
            // Also stops a timer that an Initialize call started after this event was raised; its
            // callback is already in the list and is answered here.
            initialising_ = false;
            // A callback may call Initialize again: it is answered later.
            std::vector<std::function<void()>> callbacks;
            callbacks.swap(initialisedCallbacks_);
            for (auto& callback : callbacks) {
                callback();
            }
            continue;
        }
        // Read again for each event, since a listener may be changed or removed by the call
        // before; events that find none are dropped.
        AdNetworkListener* listener = listener_;
        if (listener == nullptr) {
            continue;
        }
        switch (event.kind) {
            case EventKind::Loaded:
                listener->OnAdLoaded(event.format, event.unit);
                break;
            case EventKind::LoadFailed:
                listener->OnAdLoadFailed(event.format, event.unit, event.error);
                break;
            case EventKind::DisplayFailed:
                listener->OnAdDisplayFailed(event.format, event.unit, event.error);
                break;
            case EventKind::Displayed:
                listener->OnAdDisplayed(event.format, event.unit);
                break;
            case EventKind::Clicked:
                listener->OnAdClicked(event.format, event.unit);
                break;
            case EventKind::Rewarded:
                listener->OnAdRewarded(event.unit);
                break;
            case EventKind::Hidden:
                listener->OnAdHidden(event.format, event.unit);
                break;
            case EventKind::Initialised:
                break;
        }
    }
}

void StandInAdNetwork::AdvanceInitialisation(float delta) {
    // The frame of the call does not count, as its delta passed before the timer started. With 0.2
    // seconds and frames of 0.05, a call in frame 10 is counted down in frames 11 to 14 and
    // answered in frame 15.
    if (!initialising_ || Time::frameCount() <= initialiseFrame_) {
        return;
    }
    initialiseLeft_ -= delta;
    if (initialiseLeft_ <= kTimeSlack) {
        initialising_ = false;
        Raise(EventKind::Initialised, AdFormat::Interstitial, {});
    }
}

void StandInAdNetwork::AdvanceLoads(float delta) {
    for (auto& [key, state] : units_) {
        if (state.state != UnitState::Loading || Time::frameCount() <= state.startFrame) {
            continue;
        }
        state.loadLeft -= delta;
        if (state.loadLeft <= kTimeSlack) {
            // Changes only this unit and queues an event, so nothing is added to units_ while the
            // loop walks it.
            FinishLoad(key.first, key.second, state);
        }
    }
}

void StandInAdNetwork::FinishLoad(AdFormat format, const std::string& unit, Unit& state) {
    const AdStandInSettings& now = settings();
    if (now.failure == AdFailure::Load) {
        state.state = UnitState::Idle;
        Raise(EventKind::LoadFailed, format, unit, "network error");
        return;
    }
    // Strictly below the fill: a fill of 1 always fills, 0 never.
    const float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(fillDraws_);
    // The number is drawn even when the fill is 0, so "no fill" uses up draws like a normal load,
    // while the "network error" path above uses none.
    if (draw < now.effectiveFill()) {
        state.state = UnitState::Ready;
        Raise(EventKind::Loaded, format, unit);
    } else {
        state.state = UnitState::Idle;
        Raise(EventKind::LoadFailed, format, unit, "no fill");
    }
}

void StandInAdNetwork::AdvanceShow(float delta) {
    if (!showing_ || Time::frameCount() <= showing_->startFrame) {
        return;
    }
    Showing& show = *showing_;
    show.elapsed += delta;
    // Tested before the reward, so that one long frame that passes both marks still grants
    // nothing. An ad of 15 seconds closes at 7.5.
    if (show.closesEarly && show.elapsed + kTimeSlack >= show.length * 0.5f) {
        Log::Info("The ", FormatName(show.format), " ad closed itself halfway (failure 'close')");
        CloseAd();
        // CloseAd has emptied showing_, so `show` must not be used any more.
        return;
    }
    if (show.format == AdFormat::Rewarded && !show.rewardEarned &&
        show.elapsed + kTimeSlack >= show.length) {
        // Set before PresentShow, which swaps the skip button for the cross in the same frame, and
        // set once, so the reward is raised once.
        show.rewardEarned = true;
        if (!show.preview) {
            Raise(EventKind::Rewarded, show.format, show.unit);
        }
    }
    PresentShow();
}

void StandInAdNetwork::PresentShow() {
    const Showing& show = *showing_;
    const float countTo = show.closableAt;
    const bool closable = show.elapsed + kTimeSlack >= show.closableAt;
    // Exactly 0 once the ad may be closed, which makes Present hide the ring.
    const float left = closable ? 0.0f : countTo - show.elapsed;
    // Rounded up, so the last second still reads 1: a rewarded ad of 15 seconds at 3.2 has 11.8
    // left and shows 12 with a fill of 0.79. Taking the slack off first keeps a rounding error
    // such as 12.00005 from showing 13.
    const int seconds = static_cast<int>(std::ceil(left - kTimeSlack));
    const float fill = countTo > 0.0f ? left / countTo : 0.0f;
    const bool skippable = show.format == AdFormat::Rewarded && !show.rewardEarned;
    screen_.Present(seconds, fill, closable, skippable, show.rewardEarned);
}

void StandInAdNetwork::CloseAd() {
    if (!showing_) {
        return;
    }
    const Showing show = std::move(*showing_);
    // Emptied before the rest, so a second call finds nothing to close and Hidden is raised once
    // for each ad.
    showing_.reset();
    screen_.Close();
    if (!show.preview) {
        Raise(EventKind::Hidden, show.format, show.unit);
    }
}

void StandInAdNetwork::OnClose() {
    // Checks the time itself instead of relying on the cross being hidden until then.
    if (showing_ && showing_->elapsed + kTimeSlack >= showing_->closableAt) {
        CloseAd();
    }
}

void StandInAdNetwork::OnSkip() {
    // Leaving before the reward forfeits it.
    if (showing_ && showing_->format == AdFormat::Rewarded && !showing_->rewardEarned) {
        CloseAd();
    }
}

// The ad stays up after the press, so each further press raises another Clicked. A preview opens
// the address too, but without the event.
void StandInAdNetwork::OnCallToAction() {
    if (!showing_) {
        return;
    }
    if (!showing_->preview) {
        Raise(EventKind::Clicked, showing_->format, showing_->unit);
    }
    Application::OpenURL(openedUrl_);
}

}  // namespace gemfall
