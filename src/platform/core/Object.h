#pragma once

#include <cstdint>
#include <vector>

namespace gemfall {

class GameObject;
class Component;
class Transform;

// Base of everything that lives in the scene graph: game objects and their
// components. Every object owns a slot in the object table, so that weak
// handles (ObjectRef) can tell a destroyed object from a live one without ever
// touching freed memory.
class Object {
public:
    Object();
    // A copy is a new object: it gets its own slot and instance id.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the whole process, never reused.
    int GetInstanceID() const { return instanceID_; }
    // True once the object was destroyed (at once by DestroyImmediate, at the
    // end of the frame by Destroy). Its memory stays valid until the frame ends.
    bool IsDestroyed() const { return destroyed_; }

    // Deep copy of a template tree, components included, under `parent` (a root
    // of the active scene when null). The copy keeps the template's name and its
    // local position, rotation and scale; it wakes up if it is active there.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Destroy takes effect at the end of the frame; DestroyImmediate at once.
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    static void DestroyImmediate(GameObject& object);
    static void DestroyImmediate(Component& component);

    // Slot of the object table behind an ObjectRef.
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };
    Handle GetHandle() const { return handle_; }
    // The live object behind a handle, or null when it was destroyed.
    static Object* Resolve(Handle handle) {
        if (handle.generation == 0 || handle.slot >= slots.size()) {
            return nullptr;
        }
        const Slot& s = slots[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }

protected:
    // Marks the object destroyed and retires its slot; every ObjectRef to it
    // reports null from now on.
    void MarkDestroyed();

private:
    struct Slot {
        Object* object = nullptr;
        // Odd while the slot is in use; bumped on release so old handles miss.
        std::uint32_t generation = 0;
    };
    void TakeSlot();
    void ReleaseSlot();
    static void RetireTree(GameObject& object);
    static void MarkTreeDestroyed(GameObject& object);

    static inline std::vector<Slot> slots;
    static inline std::vector<std::uint32_t> freeSlots;
    static inline int nextInstanceID = 1;

    Handle handle_;
    int instanceID_ = 0;
    bool destroyed_ = false;
};

}  // namespace gemfall
