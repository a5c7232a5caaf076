/*
 * Keeps a tile's identity, facing, properties and grid cell consistent with each other and with
 * the map. The id selects a data record that supplies property defaults, the raw gid adds
 * direction and colour, and values set on the tile override the defaults. Values set outside play
 * are also stored as origin values, and OnReset returns to these together with the first recorded
 * direction and angle. Set the id before the properties, since the record decides which ones are
 * accepted.
 */
#include "core/base_tile.h"

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/log/log.h"
#include "engine/math/rounding.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "mapdata/tile_word.h"

namespace qv {

BaseTile::BaseTile(const BaseTile& other)
    : Cloneable<BaseTile, BaseObject>(other),
      FreezeX(other.FreezeX),
      FreezeY(other.FreezeY),
      properties_(other.properties_),
      originProperties_(other.originProperties_),
      state_(other.state_),
      id_(other.id_),
      rawId_(other.rawId_) {}

void BaseTile::OnObtain() {
    // Clearing first leaves ResetProperties no origin values to find, so a reused tile starts from
    // its defaults.
    ClearProperty();
    ResetProperties();
}

void BaseTile::SetIdValue(int32_t id) {
    id_ = id;
    // Name and defaults both follow from the id, so they are renewed before OnSetId can read them.
    name_.reset();
    const ObjectsData* data = Objects::FindData(Ctx(), id);
    defaultProperties_ = data != nullptr ? &data->Properties : nullptr;
    OnSetId(id);
}

void BaseTile::SetId(int32_t id) {
    SetIdValue(id);
    SetOriginDirection(Vec2i{0, 1});
}

const std::string& BaseTile::Name() {
    if (!name_) name_ = Objects::IdToName(Ctx(), id_);
    return *name_;
}

bool BaseTile::IsUsingLocalDirection() const {
    const ObjectsData* data = Objects::FindData(Ctx(), id_);
    return data != nullptr && data->AlwaysUp;
}

void BaseTile::SetOriginDirection(Vec2i dir) {
    originDirection_ = TileWord::CompressDirection(dir);
    // Facing is stored in one place only: in the rotation for AlwaysUp kinds, otherwise in the
    // local direction. Direction() combines the two, so setting both would turn the tile twice.
    if (IsUsingLocalDirection()) {
        SetLocalDirection(Vec2i{0, 1});
        Object().SetLocalRotation(static_cast<float>(VectorExtensions::AngleZInt(0.0f, dir)));
    } else {
        SetLocalDirection(dir);
    }
    OnSetDirection();
}

void BaseTile::OnSetRawGid(uint32_t rawGid) {
    rawId_ = rawGid;
    SetOriginDirection(TileWord::ExtractDirection(rawGid));
    // Colour is applied only when a bit above the low sixteen is set: 65535 skips it, 65536 does
    // not.
    if (rawGid > 0xFFFF) SetColor(TileWord::ExtractColor(rawGid));
}

void BaseTile::OnSetProperty(qv::Property property, double value) {
    if (property != Property::Direction) return;
    // Ties round to even, so 2.5 selects entry 2. A value of 7.6 becomes 8, which is logged and
    // leaves the direction unchanged.
    const int32_t i = RoundToIntHalfEven(static_cast<float>(value));
    if (i >= 0 && i < 8) {
        SetOriginDirection(TileWord::Directions[static_cast<size_t>(i)]);
    } else {
        Log::Errorf("Cannot support direction : ", i);
    }
}

const std::vector<PropertyData>* BaseTile::DefaultProperties() {
    if (defaultProperties_ == nullptr) {
        const ObjectsData* data = Objects::FindData(Ctx(), id_);
        if (data != nullptr) defaultProperties_ = &data->Properties;
    }
    return defaultProperties_;
}

bool BaseTile::IsSupportProperty(qv::Property property) const {
    if (property == Property::Color) return true;
    if (defaultProperties_ == nullptr) return false;
    for (const auto& record : *defaultProperties_)
        if (record.Property == property) return true;
    return false;
}

void BaseTile::SetProperty(qv::Property property, double value) {
    if (!IsSupportProperty(property)) return;
    // A change made during play stays out of the origin values, so OnReset can put the earlier
    // value back.
    if (!GameMap::IsPlaying(Ctx())) originProperties_[property] = value;
    properties_[property] = value;
    OnSetProperty(property, value);
}

float BaseTile::GetProperty(qv::Property property) {
    // A value set on the tile wins, then the record's default, then 0. RemoveProperty therefore
    // exposes the default again.
    if (auto it = properties_.find(property); it != properties_.end()) return static_cast<float>(it->second);
    if (const auto* list = DefaultProperties()) {
        for (const auto& record : *list)
            if (record.Property == property) return static_cast<float>(record.Default);
    }
    return 0.0f;
}

void BaseTile::RemoveProperty(qv::Property property) { properties_.erase(property); }

void BaseTile::ClearProperty() {
    properties_.clear();
    originProperties_.clear();
}

void BaseTile::ResetProperties() {
    const auto* list = DefaultProperties();
    if (list == nullptr) return;
    for (const auto& record : *list) {
        auto it = originProperties_.find(record.Property);
        // Only the hook is called; properties_ is not written, so GetProperty does not see origin
        // values through this path.
        OnSetProperty(record.Property, it != originProperties_.end() ? it->second : record.Default);
    }
}

void BaseTile::AddState(int32_t state) {
    state_ |= state;
    OnAddState(state);
}

void BaseTile::RemoveState(int32_t state) {
    state_ &= ~state;
    OnRemoveState(state);
}

// Ties go to the even cell: 2.5 gives 2 and 3.5 gives 4.
int32_t BaseTile::TileX() const { return RoundToIntHalfEven(X()); }
int32_t BaseTile::TileY() const { return RoundToIntHalfEven(Y()); }

void BaseTile::SetPosition(Vec2 position) {
    // The old cell must be read before the base call moves the tile. Moves within one cell notify
    // neither the simulator nor OnChangedTilePosition.
    const Vec2i before = TilePosition();
    BaseObject::SetPosition(position);
    const Vec2i after = TilePosition();
    if (before == after) return;
    if (GameMap* map = GameMap::Instance(Ctx())) map->Simulator().OnMovedTile(this, before, after);
    OnChangedTilePosition();
}

void BaseTile::SetPositionWithEvent(Vec2 position) {
    SetPosition(position);
    OnChangedPosition();
}

bool BaseTile::IsAcativated() const {
    if (!Object().ActiveInHierarchy()) return false;
    return collider_ == nullptr || collider_->Enabled();
}

void BaseTile::SetFlip(bool h, bool v) {
    // Rounding lets 89.99 count as 90. When the tile is not on its side, the swap makes h mirror
    // scale.x and v mirror scale.y; at 90 or 270 degrees the local axes lie crosswise, so the
    // flags stay as passed. OnFlip gets the flag used for scale.x first.
    float a = WrapAngle360(RoundHalfEven(Object().LocalRotation()));
    if (a != 90.0f && a != 270.0f) std::swap(h, v);
    Vec2 scale = Object().LocalScale();
    if (v) scale.x = -scale.x;
    if (h) scale.y = -scale.y;
    Object().SetLocalScale(scale);
    OnFlip(v, h);
}

void BaseTile::OnReset() {
    // -1 means nothing is recorded yet. The first reset captures direction and angle, and later
    // resets reuse them however the tile has turned since.
    if (originDirection_ == -1) {
        originDirection_ = IsUsingLocalDirection() ? TileWord::CompressDirection(Object().LocalRotation())
                                                   : TileWord::CompressDirection(Direction());
    }
    SetLocalDirection(TileWord::Directions[static_cast<size_t>(originDirection_) & 7u]);
    if (originAngleZ_ == -1) originAngleZ_ = RoundToIntHalfEven(Object().LocalRotation());
    // The unit scale also undoes any mirroring by SetFlip.
    Object().SetLocalTransform(Object().LocalPosition(), static_cast<float>(originAngleZ_), {1.0f, 1.0f});
    Object().SetActive(true);
    if (body_ != nullptr && body_->Type() != BodyType::Static) body_->SetVelocity({0.0f, 0.0f});
    // Must follow the transform reset: for AlwaysUp kinds it replaces the restored angle with the
    // one for the origin direction. It also fires OnSetDirection.
    SetOriginDirection(TileWord::Directions[static_cast<size_t>(originDirection_) & 7u]);
    for (const auto& [p, v] : originProperties_) {
        properties_[p] = v;
        OnSetProperty(p, v);
    }
    FreezeX = false;
    FreezeY = false;
    state_ = 0;
    // Called even if the flag was not set, so overrides must accept a removal without a matching
    // add.
    OnRemoveState(TileStateMagnet);
    StopTask();
    // Comes after the velocity is cleared, so the recorded motion describes the reset tile.
    RecordRigidbody();
}

bool BaseTile::CanMove(Vec2 dir) {
    GameMap* map = GameMap::Instance(Ctx());
    BaseTile* t = map != nullptr ? map->Simulator().Get(TilePosition() + VectorExtensions::RoundToInt(dir)) : nullptr;
    // Tested first, so a portal facing the tile allows the move before layer, freeze or magnet can
    // refuse it.
    if (IsPortalAndFaceToFace(t, VectorExtensions::RoundToInt(dir))) return true;
    if (t != nullptr && LayerMask::IsInclude(t->Object().Layer(), LayerMask::ForChain())) return false;
    if (dir.x != 0.0f && FreezeX) return false;
    if (dir.y != 0.0f && FreezeY) return false;
    if (HasState(TileStateMagnet)) return false;
    return OnCanMove(dir);
}

bool BaseTile::OnCanMove(Vec2 dir) {
    PhysicsWorld* world = Object().GetScene() != nullptr ? Object().GetScene()->Physics() : nullptr;
    if (world == nullptr) return true;
    RaycastHit hit;
    // For a unit direction the ray covers 0.45 to 0.95 from the tile's position. One hit slot is
    // enough, because only hit or no hit matters.
    const size_t n = world->RayCast(Position() + dir * 0.45f, dir, 0.5f, LayerMask::ChainChildMask, {&hit, 1});
    return n == 0;
}

void BaseTile::Apply(BaseTile& src) {
    SetPositionForce(src.Position());
    SetId(src.Id());
    OnReset();
    // An id equal to the raw gid carries no direction or colour to apply. This follows SetId and
    // OnReset, since SetId would turn the tile back to (0,1).
    if (static_cast<uint32_t>(src.Id()) != src.RawId()) OnSetRawGid(src.RawId());
    properties_.clear();
    // Goes through SetProperty, so values the new id does not support are dropped and the hooks
    // run for the rest.
    for (const auto& [p, v] : src.properties_) SetProperty(p, v);
}

}  // namespace qv
