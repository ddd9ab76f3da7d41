/*
 * Plays a phone's store on the desktop, turning a press on the sheet into an answer for the
 * listener. Purchase opens the sheet and notes the product in asked_; OnBuy or OnCancel clears it
 * and hands the result to Answer, which queues it for the next frame. Update delivers the queue,
 * then counts down pending purchases, whose ends go through the same queue. Settings and words are
 * shared by the whole process, while the store itself belongs to one engine run.
 */
#include "platform/purchase/StandInPurchaseStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace gemfall {

namespace {

PurchaseStandInSettings& Settings() {
    static PurchaseStandInSettings settings;
    return settings;
}

// Timers count down in float steps of a frame: a few steps summed may miss
// their mark by a rounding error, which must not cost a frame.
constexpr float kTimeSlack = 1e-4f;

// Tests make many engines one after another: a store belongs to the engine
// that made it.
struct Made {
    ObjectRef<StandInPurchaseStore> store;
    int runId = 0;
};

// Outlives an engine, so what it holds may come from an earlier run; Existing compares run ids
// before using it.
Made& Current() {
    static Made made;
    return made;
}

}  // namespace

PurchaseStore& PurchaseStore::Get() {
    return StandInPurchaseStore::Instance();
}

PurchaseStore* PurchaseStore::Existing() {
    return StandInPurchaseStore::Existing();
}

StandInPurchaseStore* StandInPurchaseStore::Existing() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    const Made& made = Current();
    return made.runId == Engine::Current().runId() ? made.store.Get() : nullptr;
}

// Makes a new store when the engine run has changed or the earlier store is gone, and records it
// with the run's id for Existing to find.
StandInPurchaseStore& StandInPurchaseStore::Instance() {
    if (StandInPurchaseStore* store = Existing()) {
        return *store;
    }
    GameObject& object = GameObject::Create("StandInPurchaseStore");
    SceneManager::DontDestroyOnLoad(object);
    StandInPurchaseStore& store = object.AddComponent<StandInPurchaseStore>();
    Current() = {ObjectRef<StandInPurchaseStore>(&store), Engine::Current().runId()};
    return store;
}

void StandInPurchaseStore::Use(const PurchaseStandInSettings& settings) {
    Settings() = settings;
}

const PurchaseStandInSettings& StandInPurchaseStore::settings() {
    return Settings();
}

std::function<PurchaseSheetWords()>& StandInPurchaseStore::Words() {
    static std::function<PurchaseSheetWords()> words;
    return words;
}

// An empty function brings back the default words, as Purchase tests the source before calling it.
void StandInPurchaseStore::SetWordsSource(std::function<PurchaseSheetWords()> source) {
    Words() = std::move(source);
}

void StandInPurchaseStore::Awake() {
    due_.reserve(8);
    sheet_.Build(transform(), {[this] { OnBuy(); }, [this] { OnCancel(); }});
}

void StandInPurchaseStore::SetProducts(std::vector<PurchaseProduct> products) {
    products_ = std::move(products);
}

// The pointer is into products_ and must not be kept across SetProducts. If two products share an
// id, the first is found.
const PurchaseProduct* StandInPurchaseStore::GetProduct(const std::string& id) const {
    const auto found = std::find_if(products_.begin(), products_.end(),
                                    [&id](const PurchaseProduct& p) { return p.id == id; });
    return found != products_.end() ? &*found : nullptr;
}

std::string StandInPurchaseStore::GetPriceText(const std::string& id) const {
    const PurchaseProduct* product = GetProduct(id);
    if (product == nullptr) {
        return {};
    }
    char text[32];
    // Two decimals in all cases: 0.99 gives "$0.99" and 4.5 gives "$4.50". A text longer than the
    // buffer is cut, not overrun.
    std::snprintf(text, sizeof(text), "$%.2f", product->price);
    return text;
}

void StandInPurchaseStore::Purchase(const std::string& productId) {
    // A refusal leaves asked_ and the open sheet alone, so the first purchase can still be
    // finished.
    if (asked_) {
        Answer(productId, PurchaseOutcome::Failed, "another purchase is open");
        return;
    }
    const PurchaseProduct* product = GetProduct(productId);
    if (product == nullptr) {
        Answer(productId, PurchaseOutcome::Failed, "unknown product");
        return;
    }
    asked_ = productId;
    sheet_.Open(product->title, GetPriceText(productId),
                Words() ? Words()() : PurchaseSheetWords{});
}

void StandInPurchaseStore::OnBuy() {
    if (!asked_) {
        return;
    }
    // The id is moved out and asked_ emptied before anything else, so a second press finds nothing
    // to answer, and a new Purchase can be accepted.
    const std::string productId = std::move(*asked_);
    asked_.reset();
    sheet_.Close();
    // Read at the press, not at the opening: settings changed while the sheet is up count for this
    // purchase.
    const PurchaseStandInSettings& now = settings();
    switch (now.outcome) {
        case PurchaseOutcome::Failed:
            Answer(productId, PurchaseOutcome::Failed, "payment declined");
            break;
        case PurchaseOutcome::Pending:
            // The delay and the end are copied, so a later Use does not alter a purchase already
            // waiting.
            pending_.push_back({productId, now.delaySeconds, now.pendingEnd, Time::frameCount()});
            Answer(productId, PurchaseOutcome::Pending);
            break;
        case PurchaseOutcome::Purchased:
        case PurchaseOutcome::Cancelled:
            Answer(productId, now.outcome);
            break;
    }
}

void StandInPurchaseStore::OnCancel() {
    if (!asked_) {
        return;
    }
    const std::string productId = std::move(*asked_);
    asked_.reset();
    sheet_.Close();
    Answer(productId, PurchaseOutcome::Cancelled);
}

// Both immediate refusals and results of the sheet pass through here, so the listener is not
// called from inside Purchase or a button press. A receipt is made for a paid purchase when it is
// queued, not when it is delivered.
void StandInPurchaseStore::Answer(const std::string& productId, PurchaseOutcome outcome,
                                  std::string error, bool endsPending) {
    PurchaseAnswer answer;
    answer.endsPending = endsPending;
    answer.productId = productId;
    answer.outcome = outcome;
    answer.error = std::move(error);
    if (outcome == PurchaseOutcome::Purchased) {
        answer.receiptId = NewReceiptId();
    }
    due_.push_back({std::move(answer), Time::frameCount() + 1});
}

std::string StandInPurchaseStore::NewReceiptId() {
    // The wall clock's milliseconds and a count: unique across restarts as
    // a store's order numbers are.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return "DESK." + std::to_string(ms) + "." + std::to_string(++receiptCount_);
}

void StandInPurchaseStore::Update() {
    // Answers raised before this frame first: an answer never overtakes the
    // time that passes after it.
    Deliver();
    AdvancePending(Time::unscaledDeltaTime());
}

void StandInPurchaseStore::LateUpdate() {
    if (sheet_.isOpen()) {
        sheet_.Fit();
    }
}

void StandInPurchaseStore::Deliver() {
    const std::int64_t frame = Time::frameCount();
    // due_ is in order of dueFrame, since entries are appended with the current frame plus one;
    // the first entry still in the future ends the part to deliver. An answer queued in frame 10
    // goes out in frame 11.
    const auto due = std::find_if(due_.begin(), due_.end(),
                                  [frame](const Due& d) { return d.dueFrame > frame; });
    if (due == due_.begin()) {
        return;
    }
    // Moved out of due_ before any call: a listener may call Purchase, whose refusal appends to
    // due_ and would invalidate a loop over it. That new answer waits for the next frame.
    std::vector<Due> delivering;
    std::move(due_.begin(), due, std::back_inserter(delivering));
    due_.erase(due_.begin(), due);
    // The listener is read anew for each answer, so one set during the first answer hears the
    // second.
    for (const Due& item : delivering) {
        // A copy: the listener may replace itself.
        if (const Listener listener = listener_) {
            listener(item.answer);
        } else {
            Log::Warning("Purchase of ", item.answer.productId, " answered with nobody listening");
        }
    }
}

void StandInPurchaseStore::AdvancePending(float delta) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The frame's delta covers time before the press, so it is not counted. This also keeps
        // the two answers apart at a delay of 0: bought in frame 10, pending is delivered in 11
        // and its end in 12.
        if (Time::frameCount() <= it->startFrame) {
            ++it;
            continue;
        }
        it->left -= delta;
        // With 0.00005 s left the purchase ends now instead of waiting one more frame.
        if (it->left > kTimeSlack) {
            ++it;
            continue;
        }
        // Taken out before the erase, which destroys the entry while its id and end are still
        // needed.
        const Pending ended = std::move(*it);
        it = pending_.erase(it);
        Answer(ended.productId, ended.end,
               ended.end == PurchaseOutcome::Failed ? "payment not approved" : "", true);
    }
}

}  // namespace gemfall
