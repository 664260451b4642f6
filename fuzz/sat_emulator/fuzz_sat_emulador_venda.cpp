// Feeds arbitrary bytes to the emulator as a sale XML (read, checked and, when accepted, completed
// and signed) and as a state file. Neither may crash, hang or leak, whatever arrives.
#include "tools/sat-emulator/CouponBuilder.h"
#include "tools/sat-emulator/DeviceState.h"
#include "tools/sat-emulator/SaleReader.h"
#include "tools/sat-emulator/TestCertificate.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

const satemu::TestCertificate& Certificate() {
    static const satemu::TestCertificate certificate = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("fuzz-sat-emulador-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        bool created = false;
        return satemu::TestCertificate::LoadOrCreate(folder, "900004019", created);
    }();
    return certificate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    satemu::DeviceState state;
    std::string problem;
    state.Parse(text, problem);
    try {
        // Both regimes: the document rules differ between them.
        satemu::TaxpayerSettings taxpayer;
        taxpayer.regime = size % 2 == 0 ? 1 : 3;
        const satemu::Sale sale = satemu::ReadSale(text, taxpayer);
        satemu::DeviceFill fill;
        fill.serialNumber = "900004019";
        fill.couponNumber = 1;
        fill.randomCode = 123456;
        fill.stamp = "20240102030405";
        satemu::BuildCoupon(sale, fill, Certificate());
    } catch (const satemu::ValidationError&) {
    }
    return 0;
}
