#pragma once
// What the ball asks the portal that carried it: the partner portal it came
// out of (null when unpaired). A flying ball takes that portal's direction.
namespace qv {

class BaseObject;

class IPortalExit {
public:
    virtual ~IPortalExit() = default;
    virtual BaseObject* WayOut() const = 0;
};

}  // namespace qv
