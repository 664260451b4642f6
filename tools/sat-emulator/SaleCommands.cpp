// EnviarDadosVenda, TesteFimAFim and CancelarUltimaVenda of the emulated device.
#include "tools/sat-emulator/Answer.h"
#include "tools/sat-emulator/Base64.h"
#include "tools/sat-emulator/CancellationBuilder.h"
#include "tools/sat-emulator/Commands.h"
#include "tools/sat-emulator/CouponBuilder.h"
#include "tools/sat-emulator/StateFolder.h"
#include "tools/sat-emulator/TestCertificate.h"

#include <random>

namespace satemu::commands {

namespace {

// The blocked states (ESTADO_OPERACAO 1 to 4) as the codes of a sale (06xxx) or cancellation (07xxx).
std::string BlockedAnswer(CallContext& c, bool sale) {
    // State 0 is the only state that lets the operation go on. States 2 and 3 have their own
    // codes, and every other value, 1 and 4 included, answers as a SEFAZ block. With state 3, a
    // sale gets "008" and a cancellation gets "005".
    switch (c.state.operationState) {
        case 0:
            return {};
        case 2:
            return Refusal(c, sale ? "006" : "003", "SAT bloqueado pelo contribuinte.");
        case 3:
            return Refusal(c, sale ? "008" : "005", "SAT bloqueado por falta de comunicacao.");
        default:
            return Refusal(c, sale ? "007" : "004", "SAT bloqueado pela SEFAZ.");
    }
}

// A fresh random_device is used on each call; the code is any value from 0 to 999999.
int RandomCode() {
    std::random_device rd;
    return static_cast<int>(std::uniform_int_distribution<int>(0, 999999)(rd));
}

// Each call draws a new random code and takes a new stamp, so two coupons built from the same sale
// differ.
DeviceFill Fill(const CallContext& c, int couponNumber) {
    DeviceFill fill;
    fill.serialNumber = c.settings.serialNumber;
    fill.cUF = c.StateCode();
    fill.tpAmb = c.settings.tpAmb;
    fill.couponNumber = couponNumber;
    fill.randomCode = RandomCode();
    fill.stamp = NowStamp();
    fill.issuer = c.settings.issuer;
    return fill;
}

TestCertificate Certificate(CallContext& c) {
    bool created = false;
    // created tells whether the certificate was made by this call, so the log line appears only
    // the first time.
    TestCertificate certificate = TestCertificate::LoadOrCreate(c.folder, c.settings.serialNumber, created);
    if (created)
        c.Log("certificado de teste criado em " + (c.folder / TestCertificate::kCertificateFile).string());
    return certificate;
}

int NextCouponNumber(const DeviceState& state) {
    // Counts up from the last number and wraps after 999999 back to 1; a fresh state at 0 gives 1.
    return state.lastCouponNumber >= 999999 ? 1 : state.lastCouponNumber + 1;
}

void RecordIssued(CallContext& c, const IssuedCoupon& coupon, int number) {
    // Shared by sales and cancellations, since both take numbers. firstKey is set only once, by
    // the first coupon ever recorded.
    c.state.lastCouponNumber = number;
    if (c.state.firstKey.empty()) c.state.firstKey = coupon.key;
    c.state.lastKey = coupon.key;
    c.state.lastCouponTime = coupon.stamp;
    c.state.lastCommunication = coupon.stamp;
}

// The link of the commercial application: an association made, and the sale's CNPJ pair and
// signAC equal to it. Empty when the sale may go on.
std::string CheckLink(CallContext& c, const std::string& softwareHouseCnpj, const std::string& issuerCnpj,
                      const std::string& signAC, const char* notLinked, const char* differs) {
    // The checks run in a fixed order. No association gives notLinked, while a different CNPJ pair
    // or a different signAC both give the same differs code. The pair is the software house CNPJ
    // followed by the issuer CNPJ, 28 digits when both are valid CNPJs.
    if (!c.Linked())
        return Refusal(c, notLinked,
                       "SAT nao vinculado ao AC: nenhuma assinatura associada (AssociarAssinatura).");
    const std::string pair = softwareHouseCnpj + issuerCnpj;
    if (pair != c.LinkedPair())
        return Refusal(c, differs,
                       "Vinculacao do AC nao confere: ide/CNPJ + emit/CNPJ (" + pair +
                           ") diferem dos CNPJs associados ao SAT (" + c.LinkedPair() + ").");
    if (signAC != c.LinkedSignAC())
        return Refusal(c, differs,
                       "Vinculacao do AC nao confere: ide/signAC difere da assinatura associada ao SAT.");
    return {};
}

}  // namespace

std::string EnviarDadosVenda(CallContext& c, const std::string& code, const std::string& xml) {
    // Recorded before any check, so a refused call also counts as the last fiscal session.
    c.state.lastFiscalSession = c.session;
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    if (auto blocked = BlockedAnswer(c, true); !blocked.empty()) return blocked;
    if (xml.size() > kMaxSaleXmlBytes) return Refusal(c, "005", "Tamanho do CF-e-SAT superior a 1.500KB.");
    Sale sale;
    try {
        sale = ReadSale(xml, c.settings.taxpayer);
    } catch (const ValidationError& e) {
        return Refusal(c, "010", std::string("Erro de validacao do conteudo: ") + e.what());
    }
    // Skipped when the device has no taxpayer CNPJ on record; otherwise emit/CNPJ must match it
    // exactly.
    if (!c.TaxpayerCnpj().empty() && sale.issuerCnpj != c.TaxpayerCnpj())
        return Refusal(c, "010",
                       "Erro de validacao do conteudo: emit/CNPJ " + sale.issuerCnpj +
                           " difere do CNPJ do contribuinte ativado no SAT (" + c.TaxpayerCnpj() + ").");
    // The link is checked only after the sale reads cleanly, so a malformed sale is refused with
    // 010 even on a device that is not linked.
    if (auto refused = CheckLink(c, sale.softwareHouseCnpj, sale.issuerCnpj, sale.signAC, "003", "004");
        !refused.empty())
        return refused;
    // The number is only proposed here. The state keeps it only through RecordIssued, after the
    // coupon file is written, so a refused build leaves the sequence untouched.
    const int number = NextCouponNumber(c.state);
    IssuedCoupon coupon;
    try {
        coupon = BuildCoupon(sale, Fill(c, number), Certificate(c));
    } catch (const ValidationError& e) {
        return Refusal(c, "010", std::string("Erro de validacao do conteudo: ") + e.what());
    }
    // Losing it in a power cut only makes the sale not cancellable (07002), as on a device.
    if (!WriteFileAtomically(c.LastCouponFile(), coupon.xml, false, Durability::Cached))
        throw std::runtime_error("nao foi possivel guardar o CF-e em " + c.LastCouponFile().string());
    // Runs only once the coupon XML is on disk; a failed write throws before any state changes.
    RecordIssued(c, coupon, number);
    c.state.lastSaleKey = coupon.key;
    c.state.lastSaleTime = coupon.stamp;
    c.state.lastSaleCancelled = false;
    c.Log("CF-e " + std::to_string(number) + " emitido, chave " + coupon.key + ", total " + coupon.total);
    // The answer fields are, in order: session, 06000, the message and codes, the Base64 coupon,
    // the stamp, "CFe" plus the key, the total, the buyer document and the QR signature.
    return JoinFields({std::to_string(c.session), "06000", "0000", "Emitido com sucesso + conteudo notas.",
                       "0000", "", EncodeBase64(coupon.xml), coupon.stamp, "CFe" + coupon.key, coupon.total,
                       coupon.buyerDocument, coupon.qrSignature});
}

std::string TesteFimAFim(CallContext& c, const std::string& code, const std::string& xml) {
    // Unlike a sale, the test records no fiscal session and skips the blocked states. Every
    // content error, the size limit included, answers 099.
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    Sale sale;
    IssuedCoupon coupon;
    try {
        if (xml.size() > kMaxSaleXmlBytes) throw ValidationError("CF-e de teste maior que 1.500KB");
        sale = ReadSale(xml, c.settings.taxpayer);
        // A signAC of only whitespace counts as empty and is refused here, because the test has no
        // link check to catch it.
        if (sale.signAC.find_first_not_of(" \t\r\n") == std::string::npos)
            throw ValidationError("ide/signAC (assinatura do aplicativo comercial) vazio");
        // The test coupon is not numbered: it never becomes the last coupon nor uses a number.
        DeviceFill fill = Fill(c, 0);
        // tpAmb is forced to 2 whatever the settings say, and the coupon number passed is 0.
        fill.tpAmb = 2;
        coupon = BuildCoupon(sale, fill, Certificate(c));
    } catch (const ValidationError& e) {
        return Refusal(c, "099", std::string("Erro de validacao do conteudo: ") + e.what());
    }
    // Only the communication time moves; the keys, the numbers and the last coupon file stay as
    // they were.
    c.state.lastCommunication = coupon.stamp;
    c.Log("CF-e de teste emitido, chave " + coupon.key);
    return JoinFields({std::to_string(c.session), "09000", "Emitido com sucesso", "0000", "",
                       EncodeBase64(coupon.xml), coupon.stamp, "000000", "CFe" + coupon.key});
}

std::string CancelarUltimaVenda(CallContext& c, const std::string& code, const std::string& chave,
                                const std::string& xml) {
    c.state.lastFiscalSession = c.session;
    // Checks the code and then activation directly, instead of calling CheckAccess, so a wrong
    // code answers "001" and an inactive device "099".
    if (code != c.ActivationCode()) return Refusal(c, "001", "Codigo de ativacao invalido.");
    if (!c.state.activated) return Refusal(c, "099", "SAT ainda nao ativado.");
    if (auto blocked = BlockedAnswer(c, false); !blocked.empty()) return blocked;
    // Only the most recent sale can be cancelled: chave must be exactly "CFe" followed by
    // lastSaleKey.
    if (c.state.lastSaleKey.empty() || chave != "CFe" + c.state.lastSaleKey)
        return Refusal(c, "002", "Cupom invalido: " + chave + " nao e o ultimo CF-e emitido por este SAT.");
    if (c.state.lastSaleCancelled)
        return Refusal(c, "002", "Cupom invalido: o CF-e " + chave + " ja foi cancelado.");
    const long long elapsed = SecondsSince(c.state.lastSaleTime);
    // With cancelWindowMinutes set to 30, the limit is 1800 seconds: 1799 passes and 1800 is
    // refused. A negative elapsed time, from a sale stamped after now, is refused too.
    if (elapsed < 0 || elapsed >= 60LL * c.settings.cancelWindowMinutes)
        return Refusal(c, "007",
                       "Erro de validacao do conteudo: prazo de " +
                           std::to_string(c.settings.cancelWindowMinutes) +
                           " minutos para o cancelamento esgotado.");
    // The sale's XML is read back from the last coupon file and must still contain "CFe" plus the
    // key. A missing file, or one holding another coupon, is refused with 002.
    const auto last = ReadWholeFile(c.LastCouponFile());
    if (!last || last->find("CFe" + c.state.lastSaleKey) == std::string::npos)
        return Refusal(c, "002", "Cupom invalido: o CF-e " + chave + " nao esta mais na memoria do SAT.");
    // The cancellation takes the next number of its own, as a sale does.
    const int number = NextCouponNumber(c.state);
    IssuedCoupon canc;
    try {
        canc = BuildCancellation(*last, chave, xml, c.LinkedSignAC(), Fill(c, number), Certificate(c));
    } catch (const ValidationError& e) {
        return Refusal(c, "007", std::string("Erro de validacao do conteudo: ") + e.what());
    }
    RecordIssued(c, canc, number);
    // Marked cancelled so that a second request for the same key gets 002; lastSaleKey itself is
    // kept.
    c.state.lastSaleCancelled = true;
    c.Log("CF-e " + chave + " cancelado pelo CFeCanc " + canc.key);
    return JoinFields({std::to_string(c.session), "07000", "0000",
                       "Cupom cancelado com sucesso + conteudo CF-eCancelado.", "0000", "",
                       EncodeBase64(canc.xml), canc.stamp, "CFe" + canc.key, canc.total, canc.buyerDocument,
                       canc.qrSignature});
}

}  // namespace satemu::commands
