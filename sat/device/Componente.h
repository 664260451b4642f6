#pragma once

namespace sat {

// Common base of the SAT subsystem's components, so that a link property can
// be handed any component and refuse one of the wrong kind with the
// component's own message. Holds nothing.
class TComponente {
  public:
    TComponente() = default;
    virtual ~TComponente() = default;
    TComponente(const TComponente&) = delete;
    TComponente& operator=(const TComponente&) = delete;
};

}  // namespace sat
