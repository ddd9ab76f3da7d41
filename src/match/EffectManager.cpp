/*
 * Lends out copies of effect templates and takes them back, so that playing an effect seldom has
 * to build one. InitEffect fills a list for each template's type, GetEffect takes the front copy
 * and activates it, and ReturnEffect stops it, hides it and appends it at the back. A copy is in
 * its list only while it waits; one that is handed out is not tracked here.
 */
#include "match/EffectManager.h"

#include <algorithm>

#include "match/Effect.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace gemfall {

// The copied pool would still refer to the source manager's effects, so the clone starts empty and
// uninitialised and builds its own.
std::unique_ptr<Component> EffectManager::Clone() const {
    auto copy = std::make_unique<EffectManager>(*this);
    copy->EffectPool.clear();
    copy->initialised_ = false;
    return copy;
}

void EffectManager::OnCloned(const CloneMap& map) {
    for (ObjectRef<Effect>& templateRef : EffectList) {
        templateRef = map.Remap(templateRef);
    }
}

void EffectManager::Start() {
    InitEffect();
}

void EffectManager::InitEffect() {
    if (initialised_) {
        return;
    }
    initialised_ = true;
    // Templates that share a type feed the same list: two of them give 20 copies. Later refills
    // use only the first one.
    for (const ObjectRef<Effect>& templateRef : EffectList) {
        if (const Effect* templateEffect = templateRef.Get()) {
            CreateEffect(*templateEffect, kInitialCopies);
        } else {
            Log::Warning("EffectManager has an empty effect template");
        }
    }
}

void EffectManager::CreateEffect(const Effect& templateEffect, int count) {
    auto& list = EffectPool[templateEffect.effectType];
    for (int i = 0; i < count; ++i) {
        GameObject& copy = Object::Instantiate(templateEffect.gameObject(), &transform());
        // Waiting copies have to be inactive, because ReturnEffect searches the list for a
        // duplicate only when the object is inactive.
        copy.SetActive(false);
        Effect* effect = copy.GetComponent<Effect>();
        effect->SetEffectType(templateEffect.effectType);
        list.emplace_back(effect);
    }
}

Effect* EffectManager::GetEffectObject(EffectType type) const {
    for (const ObjectRef<Effect>& templateRef : EffectList) {
        if (Effect* templateEffect = templateRef.Get();
            templateEffect != nullptr && templateEffect->effectType == type) {
            return templateEffect;
        }
    }
    return nullptr;
}

Effect* EffectManager::GetEffect(EffectType type) {
    // Fills the pool if an effect is asked for before Start has run; later calls return at once.
    InitEffect();
    const auto found = EffectPool.find(type);
    if (found == EffectPool.end()) {
        return nullptr;
    }
    auto& list = found->second;
    // Copies destroyed while they waited are forgotten.
    std::erase_if(list, [](const ObjectRef<Effect>& held) { return !held; });
    if (list.empty()) {
        const Effect* templateEffect = GetEffectObject(type);
        if (templateEffect == nullptr) {
            Log::Warning("EffectManager has no template for effect type ", static_cast<int>(type));
            return nullptr;
        }
        // The new copy lands in the list referenced above, because the template was found by this
        // same type and a std::map keeps its elements in place. The front is therefore valid
        // below.
        CreateEffect(*templateEffect, 1);
    }
    Effect* effect = list.front().Get();
    list.erase(list.begin());
    effect->gameObject().SetActive(true);
    return effect;
}

void EffectManager::ReturnEffect(Effect& effect) {
    if (effect.IsDestroyed()) {
        Log::Warning("A destroyed effect was returned to the EffectManager");
        return;
    }
    GameObject& object = effect.gameObject();
    const auto found = EffectPool.find(effect.effectType);
    // Handing one copy out twice would give two users the same effect.
    if (found != EffectPool.end() && !object.activeSelf() &&
        std::find(found->second.begin(), found->second.end(), ObjectRef<Effect>(effect)) !=
            found->second.end()) {
        Log::Warning("The EffectManager already holds ", object.name(), "; returned twice");
        return;
    }
    // An aura given back mid-play must not bring its old particles along.
    effect.StopPlay();
    object.SetActive(false);
    object.transform().SetParent(&transform());
    // An effect whose type has no list is still stopped, hidden and put under the manager, but it
    // will not be handed out again.
    if (found != EffectPool.end()) {
        found->second.emplace_back(effect);
    }
}

int EffectManager::GetPooledCount(EffectType type) const {
    const auto found = EffectPool.find(type);
    if (found == EffectPool.end()) {
        return 0;
    }
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [](const ObjectRef<Effect>& held) { return held; }));
}

}  // namespace gemfall
