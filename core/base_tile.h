#pragma once
// An object that occupies a grid cell and carries a catalogue id, the raw
// tile word, properties, state bits and a direction.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/base_object.h"
#include "core/objects_data.h"
#include "core/property.h"
#include "core/tile_kind.h"

namespace qv {

// The object-list groups a tile kind belongs to (reported by the kind).
enum TileGroup : uint32_t {
    TileGroupNone = 0,
    TileGroupStar = 1u << 0,
    TileGroupChain = 1u << 1,
    TileGroupTransparent = 1u << 2,  // Transparent and TransparentSwitch
    TileGroupPowerable = 1u << 3,    // Power, Spark, ElectricWhite, Elevator
    TileGroupNormal = 1u << 4,
    TileGroupSpike = 1u << 5,
};

enum TileState : int32_t {
    TileStateNone = 0,
    TileStateMagnet = 1,  // held by a magnet
};

class BaseTile : public Cloneable<BaseTile, BaseObject> {
public:
    BaseTile() = default;
    BaseTile(const BaseTile& other);

    BaseTile* AsTile() override { return this; }

    // --- hooks ---
    void OnObtain() override;
    virtual void OnStart() {}
    virtual void OnReset();
    virtual void OnSetDirection() {}
    virtual void OnSetProperty(qv::Property property, double value);
    virtual void OnSetId(int32_t /*id*/) {}
    virtual void OnSetRawGid(uint32_t rawGid);
    virtual bool CanMove(Vec2 dir);
    virtual bool OnCanMove(Vec2 dir);
    virtual void OnChangedTilePosition() {}
    virtual void OnAddState(int32_t /*state*/) {}
    virtual void OnRemoveState(int32_t /*state*/) {}
    virtual void OnChangedPosition() {}
    void SetPosition(Vec2 position) override;
    void SetFlip(bool h, bool v) override;
    bool CanEnterPortal() const override { return !HasState(TileStateMagnet); }
    // Non-tiles move freely and never occupy the simulator's grid (the ball, daggers).
    virtual bool IsNonTile() const { return false; }
    // Which object-list groups this kind belongs to.
    virtual uint32_t Groups() const { return TileGroupNone; }
    // The colour a map document stores for this tile: plain blocks and spikes
    // store the colour they show; every other kind stores none.
    virtual Color WrittenColor() const { return Color::Clear(); }
    // For the transparent family: whether its colour is orange (else green).
    virtual bool IsOrange() const { return false; }
    // Kind-specific members of the template's "Tile" data (spike faces, the
    // ball's controller ...); called once on the template, before cloning.
    // Throws std::invalid_argument for a member of the wrong shape.
    virtual void ReadTemplate(const nlohmann::json& /*tile*/) {}
    // The kind as other subsystems must recognise it (Other for most kinds).
    virtual TileKind Kind() const { return TileKind::Other; }

    // --- identity ---
    int32_t Id() const { return id_; }
    void SetIdValue(int32_t id);  // the `Id` setter: id, cached catalogue list, OnSetId
    void SetId(int32_t id);       // Id, then the direction turns up
    uint32_t RawId() const { return rawId_; }
    const std::string& Name();
    void SetOriginDirection(Vec2i dir);
    bool IsUsingLocalDirection() const;

    // --- properties ---
    void SetProperty(qv::Property property, double value);
    float GetProperty(qv::Property property);
    bool IsSupportProperty(qv::Property property) const;
    void RemoveProperty(qv::Property property);
    void ClearProperty();
    void ResetProperties();
    const std::map<qv::Property, double>& Properties() const { return properties_; }
    const std::map<qv::Property, double>& OriginProperties() const { return originProperties_; }

    // --- state ---
    void AddState(int32_t state);
    void RemoveState(int32_t state);
    bool HasState(int32_t state) const { return (state_ & state) == state; }
    int32_t State() const { return state_; }

    // --- cells ---
    int32_t TileX() const;
    int32_t TileY() const;
    Vec2i TilePosition() const { return {TileX(), TileY()}; }
    void SetPositionWithEvent(Vec2 position);
    bool IsAcativated() const;
    void Apply(BaseTile& src);

    // Template set-up: the kind's id and preset properties carried by the template.
    void SetTemplateId(int32_t id) { id_ = id; rawId_ = static_cast<uint32_t>(id); }
    void SetTemplateProperty(qv::Property property, double value) { properties_[property] = value; }

    bool FreezeX = false;
    bool FreezeY = false;

protected:
    const std::vector<PropertyData>* DefaultProperties();

    std::map<qv::Property, double> properties_;
    std::map<qv::Property, double> originProperties_;
    const std::vector<PropertyData>* defaultProperties_ = nullptr;
    int32_t state_ = 0;
    int32_t id_ = 0;
    uint32_t rawId_ = 0;
    std::optional<std::string> name_;
};

}  // namespace qv
