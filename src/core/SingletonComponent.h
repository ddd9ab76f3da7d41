#pragma once

#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeName.h"

namespace gemfall {

// What the singletons ask of the running engine, kept out of this header so
// that a singleton's users do not compile the whole engine's.
class SingletonComponentBase : public Component {
protected:
    static bool HasEngine();
    // Changes with every new engine: a new application run.
    static int EngineRun();
    static ComponentRegistry& Components();
};

// The lookup and registration that SceneSingleton and Immortal share: a
// component type T with one registered instance, found in the loaded scenes
// or created on first use. `Survives` marks the Immortal kind.
template <class T, bool Survives>
class SingletonComponent : public SingletonComponentBase {
public:
    // The registered instance; else an active T found in the loaded scenes,
    // which then registers; else a new object named after T. Empty (and an
    // error line) once the application began to quit.
    static T* instance() {
        if (!HasEngine()) {
            LogInitError();
            return nullptr;
        }
        FollowRun();
        if (T* registered = m_Instance.Get()) {
            return registered;
        }
        if (Application::isQuitting()) {
            canCreate = false;
        }
        if (T* found = Components().template FindActive<T>()) {
            found->Init();
            if (T* registered = m_Instance.Get()) {
                return registered;
            }
        }
        if (canCreate) {
            GameObject& object = GameObject::Create(std::string(TypeName<T>()));
            T& created = object.template AddComponent<T>();
            // A type with its own wake-up does not register there; the object
            // was made to be the instance, so register it here.
            if (!m_Instance && !created.IsDestroyed()) {
                created.Init();
            }
        }
        if (T* registered = m_Instance.Get()) {
            return registered;
        }
        LogInitError();
        return nullptr;
    }

    // The registered instance, or none: never searches or creates.
    static T* Registered() {
        if (!HasEngine()) {
            return nullptr;
        }
        FollowRun();
        return m_Instance.Get();
    }

    // The engine's instance id of the registered component.
    int InstanceID = 0;

protected:
    // The wake-up handler registers the component. Types that override it
    // without calling this are registered only when first looked up.
    void Awake() override { Init(); }

    // Registration: the first component of the type becomes the instance; any
    // later one is destroyed at once with its whole object.
    virtual void Init() {
        FollowRun();
        T* registered = m_Instance.Get();
        if (registered != nullptr && registered != this) {
            Object::DestroyImmediate(gameObject());
            return;
        }
        if (registered != nullptr) {
            return;
        }
        InstanceID = GetInstanceID();
        m_Instance = static_cast<T*>(this);
        if constexpr (Survives) {
            if (transform().parent() == nullptr) {
                SceneManager::DontDestroyOnLoad(gameObject());
            }
            OnInitialised();
        }
    }

    void OnDestroy() override {
        if (m_Instance.Get() == this) {
            m_Instance.Reset();
        }
    }

    void OnApplicationQuit() override {
        canCreate = false;
        if constexpr (!Survives) {
            m_Instance.Reset();
        }
    }

    static bool IsRegistered() {
        if (!HasEngine()) {
            return false;
        }
        FollowRun();
        return static_cast<bool>(m_Instance);
    }

    // Immortal's OnInit.
    virtual void OnInitialised() {}

private:
    static void LogInitError() {
        Log::Error(Survives ? "Immortal" : "SceneSingleton", " Instance Init ERROR - ",
                   TypeName<T>());
    }

    // A new engine is a new application run: start the type afresh.
    static void FollowRun() {
        const int run = EngineRun();
        if (run != runId) {
            runId = run;
            m_Instance.Reset();
            canCreate = true;
        }
    }

    static inline ObjectRef<T> m_Instance;
    static inline bool canCreate = true;
    static inline int runId = 0;
};

}  // namespace gemfall
