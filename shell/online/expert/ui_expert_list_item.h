#pragma once
// One cell of the expert grid. SetData shows an entry: its map's preview
// clipped to the central 7 × 7 cells, its clear rate, its name as its
// number, and the cover over the preview while the account has not cleared
// it. A map that cannot be previewed is logged and leaves the preview as it
// was. A tap plays the button sound and hands the entry to the nearest
// IUIExpertListItemHandler above the cell (the expert scene).
//
// Its parts are found by name below the cell, so every copy of the
// template finds its own (the Part* names).
#include <memory>

#include "engine/math/vec.h"
#include "ui/toolkit/ui_scroller_item.h"

namespace qv {

class Label;
class MapViewer;
class SceneObject;
struct ExpertData;

class IUIExpertListItemHandler {
public:
    virtual ~IUIExpertListItemHandler() = default;
    virtual void OnClickPlay(const std::shared_ptr<ExpertData>& data) = 0;
};

class UIExpertListItem : public Cloneable<UIExpertListItem, UIScrollerItem> {
public:
    static constexpr const char* PartViewer = "ExpertPreview";
    static constexpr const char* PartClearRate = "ExpertClearRate";
    static constexpr const char* PartNumber = "ExpertNumber";
    static constexpr const char* PartCover = "ExpertCover";
    static constexpr const char* PartCleared = "ExpertCleared";
    static constexpr Vec2i PreviewClip{7, 7};

    UIExpertListItem() = default;
    // A copy finds its own parts when its object is created.
    UIExpertListItem(const UIExpertListItem& other) : Cloneable(other) {}

    void SetData(std::shared_ptr<ExpertData> data);
    const std::shared_ptr<ExpertData>& Data() const { return data_; }
    // Refills the texts and the cover from the entry (its counts may have
    // changed); the preview stays.
    void UpdateUI() override;
    void OnClick();

    MapViewer* Viewer() const { return viewer_; }
    SceneObject* Cover() const { return corver_; }

    void OnCreated() override;

private:
    void Bind();

    MapViewer* viewer_ = nullptr;
    Label* clearRateText_ = nullptr;
    Label* numberText_ = nullptr;
    SceneObject* corver_ = nullptr;
    SceneObject* cleared_ = nullptr;
    std::shared_ptr<ExpertData> data_;
};

}  // namespace qv
