#pragma once
// TDmPosto: the fuel-station module. Its record sets serve the pump, tank and
// fuel-book front ends, which this program never runs; it has no local table,
// and none of its record sets is on the monitor's path, so its creation step
// has nothing to prepare here. It exists so that start-up creates the
// modules in their order.

namespace records {

class TDmPosto {
  public:
    TDmPosto() = default;
    TDmPosto(const TDmPosto&) = delete;
    TDmPosto& operator=(const TDmPosto&) = delete;
};

}  // namespace records
