// Checks a cancellation request against the last coupon issued and builds the signed CFeCanc,
// which has its own number, key, date and time, and repeats the sale's issuer, buyer and total.
#pragma once

#include "tools/sat-emulator/CouponBuilder.h"

#include <string>

namespace satemu {

// lastCouponXml is the signed CF-e being cancelled. Throws ValidationError when the request breaks
// the layout or its content does not match the sale or the linked signAC; std::runtime_error when
// signing fails.
IssuedCoupon BuildCancellation(const std::string& lastCouponXml, const std::string& chave,
                               const std::string& cancellationXml, const std::string& linkedSignAC,
                               const DeviceFill& fill, const TestCertificate& certificate);

}  // namespace satemu
