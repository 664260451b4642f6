// The emulated device's commands other than sales and cancellations: activation, link, status,
// session look-up, network, logs, blocking and the activation code.
#include "tools/sat-emulator/Answer.h"
#include "tools/sat-emulator/Base64.h"
#include "tools/sat-emulator/Commands.h"
#include "tools/sat-emulator/FiscalId.h"
#include "tools/sat-emulator/StateFolder.h"
#include "tools/sat-emulator/TestCertificate.h"
#include "tools/sat-emulator/XmlTree.h"

#include <algorithm>

namespace satemu::commands {

namespace {

// Every success answer is built from the last three digits "000", composed through c.Code the same
// way Refusal composes its failure codes.
std::string Success(CallContext& c, const std::string& message) {
    return SimpleAnswer(c.session, c.Code("000"), message);
}

// Bytes below 32 and '|' are refused in activation codes and the AC signature before they are
// stored. A newline stored in state would break the state file's one-line key=value format.
bool HasControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 32 || ch == '|'; });
}

// A network value kept in the state file: one line, no field separator.
std::string NetworkValue(const XmlNode* config, const char* name, const std::string& current) {
    // An absent element keeps the current value. A present but empty one yields an empty value
    // that replaces it.
    if (!Child(config, name)) return current;
    std::string v = CleanField(ChildText(config, name));
    // Bytes below 32 are stripped so the value stays on one line of the state file.
    v.erase(std::remove_if(v.begin(), v.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }),
            v.end());
    return v;
}

}  // namespace

// Every refusal is logged with its full code before the answer is built, so the log records each
// rejected call.
std::string Refusal(CallContext& c, const char* last3, const std::string& message) {
    c.Log("recusado " + c.Code(last3) + ": " + message);
    return SimpleAnswer(c.session, c.Code(last3), message);
}

// An empty result means access is granted; callers test it and return a non-empty refusal
// directly. A wrong code is reported (001) before an unactivated device (002).
std::string CheckAccess(CallContext& c, const std::string& code) {
    if (code != c.ActivationCode()) return Refusal(c, "001", "Codigo de ativacao invalido.");
    if (!c.state.activated) return Refusal(c, "002", "SAT ainda nao ativado.");
    return {};
}

// subComando 2 answers at once without checks. 3 checks activation before the code, the reverse of
// CheckAccess. 1 checks in order: already activated (003), CNPJ, cUF within 11..53, then a code of
// 8 to 32 characters.
std::string AtivarSAT(CallContext& c, int subComando, const std::string& code, const std::string& cnpj,
                      int cUF) {
    if (subComando < 1 || subComando > 3)
        return Refusal(c, "099", "Erro desconhecido na ativacao: subComando deve ser 1, 2 ou 3.");
    if (subComando == 2) return SimpleAnswer(c.session, c.Code("006"), "CSR ICP-BRASIL criado com sucesso.");
    if (subComando == 3) {
        if (!c.state.activated)
            return Refusal(c, "099", "SAT ainda nao ativado: nao ha certificado a renovar.");
        if (code != c.ActivationCode()) return Refusal(c, "099", "Codigo de ativacao invalido.");
        return Success(c, "Certificado renovado com sucesso.");
    }
    if (c.state.activated) return Refusal(c, "003", "SAT ja ativado.");
    if (!IsValidCnpj(cnpj))
        return Refusal(c, "002", "SEFAZ nao reconhece este SAT (CNPJ " + cnpj + " invalido).");
    if (cUF < 11 || cUF > 53)
        return Refusal(c, "099", "Erro desconhecido na ativacao: cUF " + std::to_string(cUF) + " invalido.");
    if (code.size() < 8 || code.size() > 32 || HasControlCharacters(code))
        return Refusal(c, "099",
                       "Erro desconhecido na ativacao: codigo de ativacao deve ter de 8 a 32 caracteres.");
    // State is changed only after every check has passed, so a refused activation leaves it
    // untouched.
    c.state.activated = true;
    c.state.taxpayerCnpj = cnpj;
    c.state.cUF = cUF;
    c.state.activationCode = code;
    c.state.lastCommunication = NowStamp();
    c.Log("SAT ativado para o CNPJ " + cnpj);
    return Success(c, "Ativado corretamente.");
}

std::string ComunicarCertificadoICPBRASIL(CallContext& c, const std::string& code,
                                          const std::string& certificate) {
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    // Only an empty or all-whitespace certificate is refused; its content is not parsed.
    if (certificate.find_first_not_of(" \t\r\n") == std::string::npos)
        return Refusal(c, "002", "Certificado invalido.");
    return Success(c, "Certificado transmitido com sucesso.");
}

std::string ConsultarSAT(CallContext& c) {
    return Success(c, "SAT em operacao.");
}

std::string ConsultarStatusOperacional(CallContext& c, const std::string& code) {
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    bool created = false;
    const TestCertificate certificate =
        TestCertificate::LoadOrCreate(c.folder, c.settings.serialNumber, created);
    const DeviceState& s = c.state;
    std::error_code ec;
    // A missing state file sets ec and reports 0 KB. Otherwise bytes/1024+1 is reported, so 2048
    // bytes gives 3 KB.
    const auto used = std::filesystem::file_size(c.settings.stateFile, ec);
    const std::string& serial = c.settings.serialNumber;
    // The MAC is the fixed "00:53" followed by serial characters 1 to 8 in pairs; serial
    // "900001234" gives "00:53:00:00:12:34". A nine-character serial is assumed.
    const std::string mac = "00:53:" + serial.substr(1, 2) + ":" + serial.substr(3, 2) + ":" +
                            serial.substr(5, 2) + ":" + serial.substr(7, 2);
    // Devices write the certificate's dates without the time: yyyymmdd.
    const std::string issued = certificate.NotBefore().substr(0, 8);
    const std::string expires = certificate.NotAfter().substr(0, 8);
    // The fields go in a fixed order. The network values are the ones ConfigurarInterfaceDeRede
    // stored, and the operation state ends the line.
    return JoinFields({std::to_string(c.session),
                       "10000",
                       "Resposta com Sucesso.",
                       "0000",
                       "",
                       serial,
                       s.lanType,
                       s.lanIp,
                       mac,
                       s.lanMask,
                       s.lanGateway,
                       s.lanDns1,
                       s.lanDns2,
                       "CONECTADO",
                       "ALTO",
                       "4 GB",
                       std::to_string(ec ? 0 : used / 1024 + 1) + " KB",
                       NowStamp(),
                       "01.00.00",
                       "00.08",
                       s.lastKey,
                       s.firstKey,
                       s.lastKey,
                       s.lastCouponTime,
                       s.lastCommunication,
                       issued,
                       expires,
                       std::to_string(s.operationState)});
}

std::string ConsultarNumeroSessao(CallContext& c, const std::string& code, int wanted) {
    // keepAnswer is cleared before the access check, so neither this answer nor its refusal is
    // kept as a session.
    c.keepAnswer = false;
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    const auto& list = c.state.sessions;
    // The stored answer is returned verbatim only if the number is listed and its file can be
    // read. A listed session whose file is unreadable falls through to refusal 003.
    if (std::find(list.begin(), list.end(), wanted) != list.end())
        if (auto kept = ReadWholeFile(c.SessionFile(wanted))) return *kept;
    return Refusal(c, "003", "Sessao " + std::to_string(wanted) + " nao existe.");
}

std::string ConsultarUltimaSessaoFiscal(CallContext& c, const std::string& code) {
    c.keepAnswer = false;
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    const int last = c.state.lastFiscalSession;
    // Zero means no sale or cancellation has been recorded. Otherwise the call delegates to
    // ConsultarNumeroSessao, which repeats the access check and returns the kept answer.
    if (last == 0) return Refusal(c, "003", "Nenhuma sessao fiscal (venda ou cancelamento) realizada.");
    return ConsultarNumeroSessao(c, code, last);
}

std::string ConfigurarInterfaceDeRede(CallContext& c, const std::string& code, const std::string& xml) {
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    const XmlDocPtr doc = ParseXml(xml);
    const XmlNode* config = doc ? Root(doc.get()) : nullptr;
    // A parse failure leaves config null before this root-name check.
    if (!IsNamed(config, "config"))
        return Refusal(c, "002", "Dados fora do padrao: o XML deve ter o elemento raiz config.");
    // When tipoLan is absent the stored type is kept, and it must still be one of the three.
    const std::string type = NetworkValue(config, "tipoLan", c.state.lanType);
    if (type != "DHCP" && type != "PPPoE" && type != "IPFIX")
        return Refusal(c, "002", "Dados fora do padrao: tipoLan deve ser DHCP, PPPoE ou IPFIX.");
    DeviceState& s = c.state;
    // The type is checked before any field is assigned, so a refused call changes nothing. The
    // address fields themselves are not checked.
    s.lanType = type;
    s.lanIp = NetworkValue(config, "lanIP", s.lanIp);
    s.lanMask = NetworkValue(config, "lanMask", s.lanMask);
    s.lanGateway = NetworkValue(config, "lanGW", s.lanGateway);
    s.lanDns1 = NetworkValue(config, "lanDNS1", s.lanDns1);
    s.lanDns2 = NetworkValue(config, "lanDNS2", s.lanDns2);
    return Success(c, "Rede configurada com sucesso.");
}

std::string AssociarAssinatura(CallContext& c, const std::string& code, const std::string& cnpjs,
                               const std::string& signAC) {
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    // The 28 digits are the software house CNPJ followed by the taxpayer CNPJ, 14 each. Both
    // halves must pass IsValidCnpj.
    if (cnpjs.size() != 28 || !IsValidCnpj(cnpjs.substr(0, 14)) || !IsValidCnpj(cnpjs.substr(14)))
        return Refusal(c, "004",
                       "CNPJs invalidos: informe o CNPJ da software house seguido do CNPJ do contribuinte "
                       "(28 digitos).");
    // The taxpayer half is compared only after activation has set a CNPJ; an empty stored CNPJ
    // accepts any valid one.
    if (!c.TaxpayerCnpj().empty() && cnpjs.substr(14) != c.TaxpayerCnpj())
        return Refusal(c, "004",
                       "O CNPJ do contribuinte " + cnpjs.substr(14) + " difere do CNPJ ativado no SAT.");
    // A signature that is empty, only spaces and tabs, or contains control bytes or '|' is
    // refused.
    if (signAC.find_first_not_of(" \t") == std::string::npos || HasControlCharacters(signAC))
        return Refusal(c, "003", "Assinatura do AC fora do padrao informado.");
    c.state.linkedPair = cnpjs;
    c.state.linkedSignAC = signAC;
    c.Log("assinatura do AC associada aos CNPJs " + cnpjs);
    return Success(c, "Assinatura do AC registrada.");
}

std::string AtualizarSoftwareSAT(CallContext& c, const std::string& code) {
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    return Success(c, "Software atualizado com sucesso.");
}

std::string ExtrairLogs(CallContext& c, const std::string& code) {
    // The log export is never kept as a session answer, even when refused.
    c.keepAnswer = false;
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    // A missing or unreadable log gives empty text, which is encoded as an empty Base64 field
    // rather than a refusal.
    const std::string text = ReadWholeFile(c.LogFile()).value_or("");
    return JoinFields(
        {std::to_string(c.session), "15000", "Transferencia completa.", "0000", "", EncodeBase64(text)});
}

std::string BloquearSAT(CallContext& c, const std::string& code) {
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    // Only state 0 can be blocked. Any non-zero state answers "already blocked", including states
    // that the taxpayer did not set.
    if (c.state.operationState != 0) return Refusal(c, "002", "Equipamento SAT ja esta bloqueado.");
    c.state.operationState = 2;
    c.Log("SAT bloqueado pelo contribuinte");
    return Success(c, "Equipamento SAT bloqueado com sucesso.");
}

std::string DesbloquearSAT(CallContext& c, const std::string& code) {
    if (auto refused = CheckAccess(c, code); !refused.empty()) return refused;
    if (c.state.operationState == 0) return Refusal(c, "004", "Equipamento SAT ja esta desbloqueado.");
    // Only the taxpayer's own block (2) can be lifted here. Other non-zero states are refused with
    // 002.
    if (c.state.operationState != 2) return Refusal(c, "002", "SAT bloqueado pela SEFAZ.");
    c.state.operationState = 0;
    c.Log("SAT desbloqueado pelo contribuinte");
    return Success(c, "Equipamento SAT desbloqueado com sucesso.");
}

std::string TrocarCodigoDeAtivacao(CallContext& c, const std::string& code, int opcao,
                                   const std::string& newCode, const std::string& confirmation) {
    // The code is checked against the option chosen. The emergency code comes from settings, not
    // state, so this command never changes it. For an opcao other than 1 or 2 both checks are
    // skipped and the 099 refusal below applies.
    if (opcao == 1 && code != c.ActivationCode()) return Refusal(c, "001", "Codigo de ativacao invalido.");
    if (opcao == 2 && code != c.settings.emergencyCode)
        return Refusal(c, "002", "Codigo de ativacao de emergencia incorreto.");
    if (opcao != 1 && opcao != 2)
        return Refusal(
            c, "099",
            "Erro desconhecido: opcao deve ser 1 (codigo de ativacao) ou 2 (codigo de emergencia).");
    // Activation is checked after the code, unlike CheckAccess.
    if (!c.state.activated) return Refusal(c, "099", "SAT ainda nao ativado.");
    if (newCode != confirmation)
        return Refusal(c, "099", "Erro desconhecido: novo codigo e confirmacao nao conferem.");
    if (newCode.size() < 8 || newCode.size() > 32 || HasControlCharacters(newCode))
        return Refusal(c, "099", "Erro desconhecido: o novo codigo deve ter de 8 a 32 caracteres.");
    c.state.activationCode = newCode;
    c.Log("codigo de ativacao alterado");
    return Success(c, "Codigo de ativacao alterado com sucesso.");
}

}  // namespace satemu::commands
