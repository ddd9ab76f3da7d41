/*
 * Mirrors each registered collider as a Bullet collision object and answers sweeps, rays, overlaps
 * and trigger reports from those objects; no Bullet dynamics step runs here. Transforms lead:
 * Refresh copies them into the bodies, while PlaceShape goes the other way and writes a moved
 * shape back to its transform. Sweeps, rays, sphere casts and ground probes fill a CastRequest and
 * let a CastWalker solve the broadphase's candidates. Trigger touches from sweeps and from
 * ReportTriggerOverlaps end in the shared ContactQueue. SphereCast and OverlapSphere sync once per
 * frame by themselves; Sweep, ProbeDown and ReportTriggerOverlaps use the bodies as last
 * refreshed.
 */
#include "platform/physics/BulletWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactQueue.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/ShapeCast.h"

namespace gemfall {
namespace {

// Rays and casts longer than this are cut to it: Bullet's broadphase needs
// finite ends.
constexpr float kLongestQuery = 100000.0f;
// Smallest shape dimension Bullet is given; zero-sized shapes break its tests.
constexpr float kSmallestDimension = 0.001f;
// Bullet's default collision margin, made smaller for thin boxes.
constexpr float kBoxMargin = 0.04f;
// Sweep hits whose normal faces along the motion (within this cosine) come
// from shapes already touching; they must not stop a move away.
constexpr float kMovingAwayCosine = -1e-4f;
// Triggers remembered per sweep; a sweep crossing more is very rare and only
// loses the extra reports.
constexpr int kMaxSweptTriggers = 8;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last, glm's takes it first; Narrow turns a rotation back the other
// way by hand.
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Valid for objects in the world: Register sets the pointer and Unregister clears it. The probe of
// OverlapSphere has none, which is how its callback tells the two sides apart.
Collider* OwnerOf(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

}  // namespace

struct BulletWorld::Impl {
    // One registered collider's collision object and what it was built from.
    struct Body {
        // The world and its broadphase keep raw pointers to this object, so a Body must not move
        // in memory; `bodies` holds each one through a unique_ptr for that reason.
        btCollisionObject object;
        // `object` only borrows the shape, so the shape has to be replaced there before it is
        // freed here.
        std::unique_ptr<btConvexShape> shape;
        Collider* owner = nullptr;
        // The transform, shape settings and dynamic flag as last applied.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 dimensions{0.0f};
        glm::vec3 center{0.0f};
        Collider::Shape kind = Collider::Shape::Box;
        bool trigger = false;
        bool dynamic = false;
        // The pose Bullet is given. It differs from `position` as soon as the collider has a
        // `center` offset, and sweeps work with this point, not with the object's position.
        glm::vec3 shapeCenter{0.0f};
        glm::quat shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Place in `live`, so removal is a swap.
        int liveIndex = -1;
    };

    // The narrowphase of the pair cache only ever runs for trigger pairs:
    // solid contacts come from the sweeps of the things that move.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        // Only stores the reference: the Impl is still under construction here, and its layer
        // table is first read when pairs are dispatched.
        Dispatcher(btCollisionConfiguration* configuration, const Impl& impl)
            : btCollisionDispatcher(configuration), impl_(impl) {
            setNearCallback(&Dispatcher::TriggerPairsOnly);
        }

    private:
        static void TriggerPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
            const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a->hasContactResponse() && b->hasContactResponse()) {
                return;
            }
            // The cast holds because this callback is installed only by the constructor of
            // Dispatcher itself.
            const Impl& impl = static_cast<Dispatcher&>(dispatcher).impl_;
            const Collider& ca = *OwnerOf(a);
            const Collider& cb = *OwnerOf(b);
            if (impl.Ignored(ca.gameObject().layer(), cb.gameObject().layer())) {
                return;
            }
            // One object's own colliders, or its children's, never meet.
            if (ca.transform().IsChildOf(cb.transform()) ||
                cb.transform().IsChildOf(ca.transform())) {
                return;
            }
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        }

        const Impl& impl_;
    };

    explicit Impl(ContactQueue& queue)
        : contacts(queue),
          dispatcher(&configuration, *this),
          world(&dispatcher, &broadphase, &configuration) {
        // Refresh and Place push the bounds of the bodies they touch one by one, so Bullet has no
        // need to recompute those of every object.
        world.setForceUpdateAllAabbs(false);
    }

    // The bodies are declared after the world and are destroyed before it, yet the world's
    // destructor still visits the objects it holds. Taking them out first keeps it from reading
    // freed bodies.
    ~Impl() {
        for (int id : live) {
            world.removeCollisionObject(&bodies[id]->object);
        }
    }

    // A layer outside the table is ignored by nothing and so meets everything. The order of the
    // two layers does not matter, since IgnoreLayerCollision writes both rows.
    bool Ignored(int layerA, int layerB) const {
        if (layerA < 0 || layerA >= LayerMask::kMaxLayers || layerB < 0 ||
            layerB >= LayerMask::kMaxLayers) {
            return false;
        }
        return (ignoredLayers[layerA] & LayerMask::Bit(layerB)) != 0;
    }

    // Needs a registered collider: the id is used as an index without a check, and it is -1 after
    // Unregister.
    Body& BodyOf(const Collider& collider) { return *bodies[collider.bodyId_]; }
    const Body& BodyOf(const Collider& collider) const { return *bodies[collider.bodyId_]; }

    // The meaning of `d` depends on the kind: full edge lengths for a box, the radius in x for a
    // sphere, and for a capsule the radius in x and the whole height, caps included, in y. Object
    // scale is not part of it; Refresh applies that afterwards.
    static std::unique_ptr<btConvexShape> MakeShape(Collider::Shape kind, glm::vec3 d) {
        d = glm::max(d, glm::vec3(kSmallestDimension));
        switch (kind) {
            case Collider::Shape::Box: {
                const glm::vec3 half = d * 0.5f;
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // The margin lies inside the box, so the outer size stays as asked. It may take at
                // most half of the smallest half extent: a plate 0.1 thick has a half extent of
                // 0.05 and gets 0.025, while anything from 0.16 up keeps 0.04.
                box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
                return box;
            }
            case Collider::Shape::Sphere:
                return std::make_unique<btSphereShape>(d.x);
            case Collider::Shape::Capsule:
                // Bullet wants the distance between the cap centers. Radius 0.5 and height 2 give
                // 1; a height below twice the radius gives 0, which leaves a plain ball.
                return std::make_unique<btCapsuleShape>(d.x, std::max(0.0f, d.y - 2.0f * d.x));
        }
        return nullptr;
    }

    // Reads the collider's transform and settings; changes reach Bullet.
    void Refresh(Body& body, bool force) {
        const Collider& c = *body.owner;
        const Transform& t = c.transform();
        const glm::vec3 position = t.position();
        // An upright collider takes neither turn nor scale from its object, and below it stays
        // solid even with isTrigger set.
        const glm::quat rotation = c.upright_ ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.rotation();
        // A mirrored object has negative scale; its shape gets the same size as an unmirrored one.
        const glm::vec3 scale = c.upright_ ? glm::vec3(1.0f) : glm::abs(t.lossyScale());
        const glm::vec3 dimensions = c.dimensions();
        const bool trigger = c.isTrigger && !c.upright_;
        // Exact comparison is enough, because the stored values are plain copies of the last ones
        // read. A change of scale also builds a new shape, as scaling is set on a fresh one below.
        const bool shapeChanged =
            force || dimensions != body.dimensions || c.shape() != body.kind || scale != body.scale;
        if (!shapeChanged && !force && position == body.position && rotation == body.rotation &&
            c.center == body.center && trigger == body.trigger) {
            if (body.dynamic) {
                // Keeps a body that stands still in the broadphase's moving
                // set: Bullet would otherwise move it to its still set, and
                // back when it moves again, allocating a tree node each time.
                world.updateSingleAabb(&body.object);
            }
            return;
        }
        if (shapeChanged) {
            // Spheres and capsules are judged by their radius alone, and the negated test also
            // catches NaN. Being inside the shape change, the warning comes once per change and
            // not with every sync.
            const bool flat = c.shape() == Collider::Shape::Box
                                  ? glm::any(glm::lessThanEqual(dimensions, glm::vec3(0.0f)))
                                  : !(dimensions.x > 0.0f);
            if (flat) {
                Log::Warning("Collider of no size on ", c.gameObject().name(),
                             ": it is made the smallest size instead");
            }
            std::unique_ptr<btConvexShape> shape = MakeShape(c.shape(), dimensions);
            if (c.shape() == Collider::Shape::Capsule) {
                // A capsule must stay round, so the wider of x and z scales its radius while y
                // stretches only the straight part. Radius 0.5 and height 2 under scale (2, 3, 1)
                // become radius 1 and a straight part of 3, in all 5 high.
                const float across = std::max(scale.x, scale.z);
                shape->setLocalScaling({across, scale.y, across});
            } else if (c.shape() == Collider::Shape::Sphere) {
                // A sphere cannot become an ellipsoid, so the largest axis decides and the shape
                // covers the object rather than falling short of it.
                const float most = std::max({scale.x, scale.y, scale.z});
                shape->setLocalScaling({most, most, most});
            } else {
                shape->setLocalScaling(ToBt(scale));
            }
            body.object.setCollisionShape(shape.get());
            if (body.object.getBroadphaseHandle() != nullptr) {
                // Cached pair algorithms were made for the old shape.
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                    body.object.getBroadphaseHandle(), &dispatcher);
            }
            // The previous shape is freed by this assignment. The object and the cached pairs have
            // let go of it above; freeing it earlier would leave them with a dangling pointer.
            body.shape = std::move(shape);
            body.kind = c.shape();
            body.dimensions = dimensions;
            body.scale = scale;
        }
        // This flag is what tells triggers from solids everywhere else: the pair filter, the
        // walker and the queries ask hasContactResponse. A forced refresh writes it regardless, as
        // a reused slot still has the state of its last owner.
        if (trigger != body.trigger || force) {
            int flags = body.object.getCollisionFlags();
            flags = trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                            : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
            body.object.setCollisionFlags(flags);
            body.trigger = trigger;
        }
        body.position = position;
        body.rotation = rotation;
        body.center = c.center;
        body.shapeRotation = rotation;
        // The offset is scaled, then turned, then moved. An unturned object at (10, 0, 0) with
        // scale 2 and center (0, 1, 0) has its shape at (10, 2, 0).
        body.shapeCenter = position + rotation * (c.center * scale);
        Place(body);
    }

    void Place(Body& body) {
        body.object.setWorldTransform(
            btTransform(ToBt(body.shapeRotation), ToBt(body.shapeCenter)));
        // There is no broadphase proxy yet while Register runs its first Refresh; AddToWorld then
        // makes one with bounds from the transform just set.
        if (body.object.getBroadphaseHandle() != nullptr) {
            world.updateSingleAabb(&body.object);
        }
    }

    // Two bodies that are not dynamic never form a pair, which keeps the pair cache small but also
    // means ReportTriggerOverlaps finds nothing between them. Casts and overlap queries do not use
    // these filters and see both kinds.
    void AddToWorld(Body& body) {
        if (body.dynamic) {
            world.addCollisionObject(&body.object, btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
        } else {
            world.addCollisionObject(
                &body.object, btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    }

    ContactQueue& contacts;
    // Member order matters: the dispatcher takes the configuration, and the world takes the
    // dispatcher, broadphase and configuration. The world is therefore built after them and
    // destroyed before them.
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    // Indexed by a collider's bodyId_. Slots are not erased, since that would shift the ids of
    // others; Unregister puts them on `freeBodies` and Register takes them from there first.
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<int> freeBodies;
    // Ids of the bodies now in the world, without gaps, so a sync does not step over free slots.
    // Its order changes when one is removed.
    std::vector<int> live;
    // Goes up with each registration, so a collider that gets a reused id can still be told from
    // the one that had it before.
    std::uint32_t nextSerial = 1;
    std::int64_t syncedFrame = -1;
    // Row per layer: bit set for each layer it does not collide with.
    std::uint32_t ignoredLayers[LayerMask::kMaxLayers] = {};
};

namespace {

// Filters of the queries: a layer mask, and triggers only when asked.
bool QueryAccepts(const btBroadphaseProxy* proxy, std::uint32_t mask, bool hitTriggers) {
    // Serves the overlap query. Casts do their filtering in CastWalker::process, where the mover's
    // own colliders have to be left out as well.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && !object->hasContactResponse()) {
        return false;
    }
    return (LayerMask::Bit(OwnerOf(object)->gameObject().layer()) & mask) != 0;
}

// What a cast asks for: the moving shape and which colliders count.
struct CastRequest {
    ShapeCast::Mover mover;
    // Solved in closed form against boxes, spheres and capsules when set;
    // otherwise (and for pairs the closed forms do not cover) Bullet's convex
    // cast of `shape` turned by `rotation` does it.
    bool closedForm = true;
    // Borrowed for the length of the cast. Null, as for rays and sphere casts, means there is no
    // fallback: a pair the closed forms do not cover counts as a miss.
    const btConvexShape* shape = nullptr;
    btQuaternion rotation = btQuaternion::getIdentity();
    const btCollisionObject* self = nullptr;
    // Colliders on this object or below it belong to the mover: a fighter
    // never bumps into its own weapon or hit box.
    const Transform* selfTree = nullptr;
    std::uint32_t layerMask = LayerMask::kAll;
    // Triggers stop the cast like solid colliders.
    bool hitTriggers = false;
    // Triggers are noted as crossed instead.
    bool noteTriggers = false;
    // Shapes overlapping at the start count (as a hit at 0) when the motion
    // goes into them; a query from inside a collider does not see it.
    bool startOverlaps = false;
};

// The closest hit of a cast, walking the candidates Bullet's broadphase
// finds along the swept bounds.
class CastWalker final : public btBroadphaseRayCallback {
public:
    CastWalker(const CastRequest& request, const btVector3& from, const btVector3& to)
        : request_(request), from_(from), to_(to) {
        // The two ends must differ, or there is no direction to normalize. Callers see to it by
        // refusing an empty motion first.
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // Bullet's tree walk expects these fields filled in by the callback. An axis the ray
            // does not move along gets a huge value instead of a division by zero: straight down
            // gives (large, -1, large) with only the y sign set.
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction has unit length, so this is the length of the whole ray, the limit up to
        // which the tree is walked.
        m_lambda_max = direction.dot(to - from);
    }

    // Returns true on every path so that the walk goes on: candidates do not come sorted by
    // distance, and the first one hit need not be the nearest. The cheap filters run before
    // Narrow, which does the costly work.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == request_.self) {
            return true;
        }
        const Collider& other = *OwnerOf(object);
        if ((LayerMask::Bit(other.gameObject().layer()) & request_.layerMask) == 0) {
            return true;
        }
        if (request_.selfTree != nullptr && other.transform().IsChildOf(*request_.selfTree)) {
            return true;
        }
        const bool trigger = !object->hasContactResponse();
        if (trigger && !request_.hitTriggers && !request_.noteTriggers) {
            return true;
        }
        ShapeCast::Hit hit;
        if (!Narrow(*object, hit)) {
            return true;
        }
        // A touch that the motion leaves (or only grazes) stops nothing.
        if (glm::dot(hit.normal, request_.mover.motion) >= kMovingAwayCosine ||
            (hit.fraction <= 0.0f && !request_.startOverlaps)) {
            // This comes before the trigger branch, so a trigger the mover is just leaving is not
            // noted either; standing overlaps are the business of ReportTriggerOverlaps.
            return true;
        }
        // Noted with its fraction rather than reported at once, because a solid hit found later in
        // the walk may turn out to lie in front of it.
        if (trigger && !request_.hitTriggers) {
            if (triggerCount < kMaxSweptTriggers) {
                triggers[triggerCount] = object;
                triggerFractions[triggerCount] = hit.fraction;
                ++triggerCount;
            }
            return true;
        }
        // The null check takes the first hit whatever `best` starts with. Of two hits at the same
        // fraction, the one found first stays.
        if (hit.fraction < best.fraction || hitObject == nullptr) {
            best = hit;
            hitObject = object;
        }
        return true;
    }

    const btCollisionObject* hitObject = nullptr;
    ShapeCast::Hit best;
    const btCollisionObject* triggers[kMaxSweptTriggers] = {};
    float triggerFractions[kMaxSweptTriggers] = {};
    int triggerCount = 0;

private:
    // Catches the one result of Bullet's cast against a single object.
    struct SingleResult final : btCollisionWorld::ConvexResultCallback {
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            // Bullet reads this limit to discard hits farther away.
            m_closestHitFraction = result.m_hitFraction;
            normal = normalInWorldSpace
                         ? result.m_hitNormalLocal
                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                               result.m_hitNormalLocal;
            // Despite its name, the point of a convex cast is in world space; unlike the normal,
            // it needs no turning.
            point = result.m_hitPointLocal;
            found = true;
            return result.m_hitFraction;
        }
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
        bool found = false;
    };

    // Solves one candidate. A closed form returns its answer straight away, a miss included; a
    // `break` in the switch means the pair is not covered and goes on to Bullet's convex cast
    // below.
    bool Narrow(const btCollisionObject& object, ShapeCast::Hit& hit) const {
        const btCollisionShape* shape = object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        if (request_.closedForm) {
            const glm::vec3 center = ToGlm(pose.getOrigin());
            const btQuaternion q = pose.getRotation();
            const glm::quat rotation(q.w(), q.x(), q.y(), q.z());
            switch (shape->getShapeType()) {
                case BOX_SHAPE_PROXYTYPE: {
                    const auto* box = static_cast<const btBoxShape*>(shape);
                    // A ball can be solved against a box turned any way. A mover with a straight
                    // part needs a box that passes KeepsUp; tilted boxes are left to Bullet.
                    if (request_.mover.halfSegment <= 0.0f || ShapeCast::KeepsUp(rotation)) {
                        return ShapeCast::AgainstBox(request_.mover, center, rotation,
                                                     ToGlm(box->getHalfExtentsWithMargin()), hit);
                    }
                    break;
                }
                case SPHERE_SHAPE_PROXYTYPE:
                    // A sphere is a capsule whose straight part is 0 long, so the axis passed has
                    // no influence and may be any unit vector.
                    return ShapeCast::AgainstCapsule(
                        request_.mover, center, glm::vec3(0.0f, 1.0f, 0.0f), 0.0f,
                        static_cast<const btSphereShape*>(shape)->getRadius(), hit);
                case CAPSULE_SHAPE_PROXYTYPE: {
                    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                    const glm::vec3 axis = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
                    // With a straight part on the mover, the other capsule has to be vertical as
                    // well, within about a quarter of a degree. The absolute value lets an
                    // upside-down one through, which has the same shape.
                    if (request_.mover.halfSegment <= 0.0f || std::abs(axis.y) >= 0.99999f) {
                        return ShapeCast::AgainstCapsule(request_.mover, center, axis,
                                                         capsule->getHalfHeight(),
                                                         capsule->getRadius(), hit);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (request_.shape == nullptr) {
            return false;
        }
        SingleResult result;
        // Both ends have the same rotation, so the shape slides without turning. Bullet's
        // signature wants a non-const object, hence the cast.
        btCollisionWorld::objectQuerySingle(request_.shape, btTransform(request_.rotation, from_),
                                            btTransform(request_.rotation, to_),
                                            const_cast<btCollisionObject*>(&object), shape, pose,
                                            result, 0.0f);
        if (!result.found) {
            return false;
        }
        hit.fraction = result.m_closestHitFraction;
        hit.normal = glm::normalize(ToGlm(result.normal));
        hit.point = ToGlm(result.point);
        return true;
    }

    // Held by reference: the request has to outlive the walker, as it does where both are locals
    // of one function.
    const CastRequest& request_;
    btVector3 from_;
    btVector3 to_;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(std::uint32_t mask, bool hitTriggers, std::vector<Collider*>& out)
        : mask_(mask), hitTriggers_(hitTriggers), out_(out) {}
    // Replaces Bullet's own group and mask test, so the query reaches still and dynamic bodies
    // alike.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(proxy, mask_, hitTriggers_);
    }
    btScalar addSingleResult(btManifoldPoint& /*point*/, const btCollisionObjectWrapper* a,
                             int /*partA*/, int /*indexA*/, const btCollisionObjectWrapper* b,
                             int /*partB*/, int /*indexB*/) override {
        // The probe sphere has no owner; the other side is the collider.
        const btCollisionObject* object = a->getCollisionObject()->getUserPointer() != nullptr
                                              ? a->getCollisionObject()
                                              : b->getCollisionObject();
        Collider* collider = OwnerOf(object);
        // Bullet reports each contact point, and one collider may have several; it is listed once.
        if (std::find(out_.begin(), out_.end(), collider) == out_.end()) {
            out_.push_back(collider);
        }
        return 0;
    }

private:
    std::uint32_t mask_;
    bool hitTriggers_;
    std::vector<Collider*>& out_;
};

}  // namespace

// Bullet's memory is pooled before the world makes its first block.
BulletWorld::BulletWorld(ContactQueue& contacts)
    : impl_((BulletMemory::Install(), std::make_unique<Impl>(contacts))) {}

// Defined here, where Impl is a complete type and can be deleted.
BulletWorld::~BulletWorld() = default;

// Registering twice does nothing, not even when `dynamic` differs; SetDynamic is the way to change
// that.
void BulletWorld::Register(Collider& collider, bool dynamic) {
    if (collider.bodyId_ >= 0) {
        return;
    }
    int id;
    if (!impl_->freeBodies.empty()) {
        id = impl_->freeBodies.back();
        impl_->freeBodies.pop_back();
    } else {
        id = static_cast<int>(impl_->bodies.size());
        impl_->bodies.push_back(std::make_unique<Impl::Body>());
    }
    Impl::Body& body = *impl_->bodies[id];
    body.owner = &collider;
    body.dynamic = dynamic;
    body.object.setUserPointer(&collider);
    body.object.setUserIndex(id);
    collider.bodyId_ = id;
    collider.serial_ = impl_->nextSerial++;
    collider.world_ = this;
    // Forced, since the slot may hold values of its last owner that happen to match. It has to
    // come before AddToWorld, which needs a shape and a transform to make the proxy's bounds.
    impl_->Refresh(body, true);
    impl_->AddToWorld(body);
    body.liveIndex = static_cast<int>(impl_->live.size());
    impl_->live.push_back(id);
}

void BulletWorld::Unregister(Collider& collider) {
    if (collider.bodyId_ < 0) {
        return;
    }
    const int id = collider.bodyId_;
    Impl::Body& body = *impl_->bodies[id];
    // First of all, while the shape is still in place: this drops the proxy and the cached pairs
    // that refer to it.
    impl_->world.removeCollisionObject(&body.object);
    // The last id moves into the gap. With `live` as [4, 7, 9], removing 7 puts 9 at index 1 and
    // leaves [4, 9]. If the removed body is itself the last, it is written over itself, which is
    // why its index is set to -1 only afterwards.
    const int last = impl_->live.back();
    impl_->live[body.liveIndex] = last;
    impl_->bodies[last]->liveIndex = body.liveIndex;
    impl_->live.pop_back();
    body.liveIndex = -1;
    body.owner = nullptr;
    body.object.setUserPointer(nullptr);
    body.object.setCollisionShape(nullptr);
    body.shape.reset();
    impl_->freeBodies.push_back(id);
    collider.bodyId_ = -1;
    collider.world_ = nullptr;
}

void BulletWorld::SetDynamic(Collider& collider, bool dynamic) {
    if (collider.bodyId_ < 0) {
        return;
    }
    Impl::Body& body = impl_->BodyOf(collider);
    if (body.dynamic == dynamic) {
        return;
    }
    // The broadphase filter of a proxy is fixed once it is made.
    impl_->world.removeCollisionObject(&body.object);
    // Changed between removal and adding, because AddToWorld picks the filter from it. The id, the
    // serial and the place in `live` stay as they are.
    body.dynamic = dynamic;
    impl_->AddToWorld(body);
}

int BulletWorld::bodyCount() const {
    return static_cast<int>(impl_->live.size());
}

void BulletWorld::SyncAll() {
    for (int id : impl_->live) {
        impl_->Refresh(*impl_->bodies[id], false);
    }
    impl_->syncedFrame = Time::frameCount();
}

// Syncs at most once per frame count. A transform changed after that is not seen by later queries
// of the same frame unless Sync or SyncAll is called.
void BulletWorld::SyncIfStale() {
    if (impl_->syncedFrame != Time::frameCount()) {
        SyncAll();
    }
}

// Brings one collider up to date and leaves `syncedFrame` alone, so the full sync of the frame
// still takes place.
void BulletWorld::Sync(Collider& collider) {
    if (collider.bodyId_ >= 0) {
        impl_->Refresh(impl_->BodyOf(collider), false);
    }
}

glm::vec3 BulletWorld::ShapeCenter(const Collider& collider) const {
    return impl_->BodyOf(collider).shapeCenter;
}

glm::quat BulletWorld::ShapeRotation(const Collider& collider) const {
    return impl_->BodyOf(collider).shapeRotation;
}

// Moves the object by as much as its shape moves. With the object at (0, 0, 0) and its shape at
// (0, 1, 0), placing the shape at (2, 1, 0) puts the object at (2, 0, 0). The step starts from the
// position last synced, so a transform changed since then must be synced first or the change is
// lost.
void BulletWorld::PlaceShape(Collider& collider, const glm::vec3& shapeCenter) {
    Impl::Body& body = impl_->BodyOf(collider);
    const glm::vec3 offset = shapeCenter - body.shapeCenter;
    body.shapeCenter = shapeCenter;
    Transform& t = collider.transform();
    t.SetPosition(body.position + offset);
    // Read back what the transform holds, so the next sync sees no change.
    body.position = t.position();
    impl_->Place(body);
}

// Moves `position`, a shape center, as far as the way is free and leaves the rest in `remaining`;
// the body itself stays put until PlaceShape. `remaining` must not be zero, as it is divided by
// its length.
bool BulletWorld::SweepLeg(Collider& collider, glm::vec3& position, glm::vec3& remaining,
                           float gap, SweepHit& hit) {
    // The gap is kept along the hit normal; a glancing hit would need a long
    // way back along the motion, which is capped at this cosine.
    constexpr float kGlancingCosine = 0.05f;
    const float length = glm::length(remaining);
    const glm::vec3 direction = remaining / length;
    const float reach = length + gap;
    // Looks ahead by the gap as well, so an obstacle just past the end of the move still counts as
    // a hit and keeps its distance.
    if (!Sweep(collider, position, position + direction * reach, hit, true)) {
        position += remaining;
        remaining = glm::vec3(0.0f);
        return false;
    }
    const float facing = std::max(-glm::dot(direction, hit.normal), kGlancingCosine);
    // For a move of 1 with gap 0.01, a head-on hit at fraction 0.5 lies at 0.505 and the travel is
    // 0.495. At the glancing limit the same gap takes 0.01 / 0.05 = 0.2 off. The clamp keeps a
    // mover that is already too close from being pushed back.
    const float travel = std::clamp(hit.fraction * reach - gap / facing, 0.0f, length);
    position += direction * travel;
    remaining -= direction * travel;
    return true;
}

// Asks what the collider's shape would hit on the way between two shape centers; the body may
// stand elsewhere and is not moved. The result is cleared first, so a false return leaves no old
// hit behind.
bool BulletWorld::Sweep(Collider& collider, const glm::vec3& from, const glm::vec3& to,
                        SweepHit& hit, bool reportTriggers) {
    hit = SweepHit{};
    if (collider.bodyId_ < 0 || from == to) {
        return false;
    }
    Impl::Body& body = impl_->BodyOf(collider);
    const int layer = collider.gameObject().layer();
    CastRequest request;
    request.mover.origin = from;
    request.mover.motion = to - from;
    request.shape = body.shape.get();
    request.rotation = ToBt(body.shapeRotation);
    request.self = &body.object;
    request.selfTree = &collider.transform();
    // The complement of the ignored row: with only bit 3 set there, every layer but 3 counts. A
    // layer out of range has no row and meets everything, as in Ignored.
    request.layerMask =
        ~(layer >= 0 && layer < LayerMask::kMaxLayers ? impl_->ignoredLayers[layer] : 0u);
    request.noteTriggers = reportTriggers;
    request.startOverlaps = true;
    switch (body.shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            // Read back from the Bullet shape, which has the object's scale worked in already; the
            // collider's own dimensions do not.
            request.mover.radius = static_cast<const btSphereShape&>(*body.shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(*body.shape);
            request.mover.radius = capsule.getRadius();
            request.mover.halfSegment = capsule.getHalfHeight();
            request.closedForm = ShapeCast::KeepsUp(body.shapeRotation);
            break;
        }
        default:
            // A moving box has no closed form here, so each of its candidates goes to Bullet's
            // convex cast.
            request.closedForm = false;
            break;
    }
    btVector3 boundsMin;
    btVector3 boundsMax;
    // Taken around the origin, since rayTest adds these bounds to the moving point.
    body.shape->getAabb(btTransform(request.rotation), boundsMin, boundsMax);
    const btVector3 start = ToBt(from);
    const btVector3 end = ToBt(to);
    CastWalker walker(request, start, end);
    // The broadphase offers the colliders whose bounds the moving bounds
    // meet on the way; the walker solves each.
    impl_->broadphase.rayTest(start, end, walker, boundsMin, boundsMax);
    // Only now is the nearest solid hit known. With a wall at 0.4, a trigger at 0.3 is reported
    // and one at 0.6 is not, as the mover does not get there; one at the same fraction still
    // counts.
    for (int i = 0; i < walker.triggerCount; ++i) {
        if (walker.hitObject == nullptr || walker.triggerFractions[i] <= walker.best.fraction) {
            impl_->contacts.TriggerContact(collider, *OwnerOf(walker.triggers[i]));
        }
    }
    if (walker.hitObject == nullptr) {
        return false;
    }
    hit.collider = OwnerOf(walker.hitObject);
    hit.point = walker.best.point;
    hit.normal = walker.best.normal;
    hit.fraction = walker.best.fraction;
    return true;
}

// Casts a line, not the collider's shape, straight down. Triggers are passed over, and so is a
// collider that already contains `from`. The distance down is the fraction times the depth: 0.2 of
// 0.5 is 0.1.
bool BulletWorld::ProbeDown(Collider& collider, const glm::vec3& from, float depth, SweepHit& hit) {
    hit = SweepHit{};
    if (!(depth > 0.0f)) {
        return false;
    }
    const int layer = collider.gameObject().layer();
    CastRequest request;
    request.mover.origin = from;
    request.mover.motion = glm::vec3(0.0f, -depth, 0.0f);
    request.selfTree = &collider.transform();
    request.layerMask =
        ~(layer >= 0 && layer < LayerMask::kMaxLayers ? impl_->ignoredLayers[layer] : 0u);
    const btVector3 start = ToBt(from);
    const btVector3 end = ToBt(from + request.mover.motion);
    CastWalker walker(request, start, end);
    impl_->broadphase.rayTest(start, end, walker, btVector3(0, 0, 0), btVector3(0, 0, 0));
    if (walker.hitObject == nullptr) {
        return false;
    }
    hit.collider = OwnerOf(walker.hitObject);
    hit.point = walker.best.point;
    hit.normal = walker.best.normal;
    hit.fraction = walker.best.fraction;
    return true;
}

bool BulletWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          std::uint32_t layerMask, RaycastHit* hit) {
    return SphereCast(origin, 0.0f, direction, maxDistance, layerMask, hit);
}

bool BulletWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float maxDistance, std::uint32_t layerMask, RaycastHit* hit) {
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. On any false return `hit` is left as it was, unlike
    // the sweeps, which clear theirs.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !(radius >= 0.0f)) {
        return false;
    }
    SyncIfStale();
    const float distance = std::min(maxDistance, kLongestQuery);
    CastRequest request;
    request.mover.origin = origin;
    // The direction need not have unit length: (0, 0, 2) with a distance of 10 gives the motion
    // (0, 0, 10).
    request.mover.motion = direction * (distance / length);
    request.mover.radius = radius;
    request.layerMask = layerMask;
    request.hitTriggers = queriesHitTriggers;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + request.mover.motion);
    CastWalker walker(request, from, to);
    impl_->broadphase.rayTest(from, to, walker, btVector3(-radius, -radius, -radius),
                              btVector3(radius, radius, radius));
    if (walker.hitObject == nullptr) {
        return false;
    }
    if (hit != nullptr) {
        hit->point = walker.best.point;
        hit->normal = walker.best.normal;
        // The fraction refers to the distance after the cut to kLongestQuery, so that one is used
        // and not maxDistance. For a sphere it is the way its center travels.
        hit->distance = walker.best.fraction * distance;
        hit->collider = OwnerOf(walker.hitObject);
        hit->gameObject = &hit->collider->gameObject();
    }
    return true;
}

int BulletWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                               std::vector<Collider*>& out) {
    // Cleared before the radius is checked, so a refused query also leaves an empty list.
    out.clear();
    if (!(radius > 0.0f)) {
        return 0;
    }
    SyncIfStale();
    btSphereShape sphere(radius);
    // Lives on the stack and is not added to the world, so other queries cannot find it and it
    // needs no removal.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(layerMask, queriesHitTriggers, out);
    impl_->world.contactTest(&probe, callback);
    return static_cast<int>(out.size());
}

void BulletWorld::ReportTriggerOverlaps() {
    // The order is fixed: the pairs are brought up to date from the current bounds, then
    // dispatching runs the near callback on them, and only then do the manifolds hold this call's
    // contacts.
    impl_->world.computeOverlappingPairs();
    impl_->dispatcher.dispatchAllCollisionPairs(impl_->broadphase.getOverlappingPairCache(),
                                                impl_->world.getDispatchInfo(), &impl_->dispatcher);
    const int count = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = impl_->dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
            // A manifold also keeps points that are merely close. A distance of 0 or less means
            // that the shapes touch or overlap.
            touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
        }
        if (!touching) {
            continue;
        }
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // The solid side goes first and the trigger second, as in Sweep, where the mover comes
        // first. With two triggers, b goes first.
        if (a->hasContactResponse()) {
            impl_->contacts.TriggerContact(*OwnerOf(a), *OwnerOf(b));
        } else {
            impl_->contacts.TriggerContact(*OwnerOf(b), *OwnerOf(a));
        }
    }
}

void BulletWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerMask::kMaxLayers || layerB < 0 ||
        layerB >= LayerMask::kMaxLayers) {
        Log::Warning("Layer collision setting out of range: ", layerA, ", ", layerB);
        return;
    }
    // Both rows are written so that the table stays symmetric and a sweep can read just the row of
    // its mover. Raycast, SphereCast and OverlapSphere go by the mask they are given and are not
    // affected.
    if (ignore) {
        impl_->ignoredLayers[layerA] |= LayerMask::Bit(layerB);
        impl_->ignoredLayers[layerB] |= LayerMask::Bit(layerA);
    } else {
        impl_->ignoredLayers[layerA] &= ~LayerMask::Bit(layerB);
        impl_->ignoredLayers[layerB] &= ~LayerMask::Bit(layerA);
    }
}

bool BulletWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return impl_->Ignored(layerA, layerB);
}

}  // namespace gemfall
