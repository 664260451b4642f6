// TFiscalSAT: sending a sale, cancelling it, the end-to-end test, decoding the
// returned documents and the names of the saved XML files.
#include <filesystem>

#include "platform/core/AtomicFile.h"
#include "platform/core/Folders.h"

#include "platform/core/Text.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/Base64.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATClass.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/device/SATTexto.h"

namespace sat {

namespace {

// Put in front of any outgoing document whose first characters do not already declare UTF-8.
constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Lowers ASCII letters only; other bytes, such as UTF-8 sequences, pass unchanged.
std::string Minusculas(std::string texto) {
    for (char& c : texto) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return texto;
}

// Local time as YYYYMMDDhhnnss, used in the names of the sent-XML files.
std::string CarimboDoArquivo() {
    const rtl::DateTimeParts p = rtl::DecodeDateTime(rtl::Now());
    return ZerosAEsquerda(p.year, 4) + ZerosAEsquerda(p.month, 2) + ZerosAEsquerda(p.day, 2) +
           ZerosAEsquerda(p.hour, 2) + ZerosAEsquerda(p.minute, 2) + ZerosAEsquerda(p.second, 2);
}

// Turns a filesystem failure into EFiscalSATErro carrying the folder and the system's reason.
void CriarPasta(const std::string& pasta) {
    try {
        platform::CreateFolders(TextoParaCaminho(pasta));
    } catch (const std::filesystem::filesystem_error& falha) {
        throw EFiscalSATErro("Não foi possível criar a pasta: " + pasta + " (" + falha.code().message() +
                             ")");
    }
}

}  // namespace

std::string TFiscalSAT::CodificarXML(const std::string& xml) const {
    // Searches only the first 50 characters, ignoring case, and needs exactly encoding="utf-8"
    // with double quotes and no spaces; a single-quoted or spaced form is rewritten.
    if (Minusculas(xml.substr(0, 50)).find("encoding=\"utf-8\"") != std::string::npos) return xml;
    // The text is already UTF-8 inside the program; a declaration naming another
    // encoding is dropped rather than left behind the new one, which would make
    // the document ill-formed for the device.
    std::string corpo = xml;
    // Only a declaration at the very start is dropped: <?xml version="1.0" encoding="ISO-8859-1"?>
    // <CFe/> becomes the UTF-8 declaration followed by <CFe/>.
    if (corpo.rfind("<?xml", 0) == 0) {
        const auto fim = corpo.find("?>");
        if (fim != std::string::npos) corpo = platform::Trimmed(corpo.substr(fim + 2));
    }
    return kDeclaracaoUTF8 + corpo;
}

// Logs only after the atomic write succeeded; mensagemLog is put before the file name in the log.
void TFiscalSAT::GravarXML(const std::string& arquivo, const std::string& conteudo, const char* mensagemLog) {
    try {
        platform::WriteFileAtomic(TextoParaCaminho(arquivo), conteudo);
    } catch (const std::filesystem::filesystem_error& falha) {
        throw EFiscalSATErro("Não foi possível gravar o arquivo: " + arquivo + " (" + falha.code().message() +
                             ")");
    }
    DoLog(mensagemLog + arquivo);
}

// Prefix, time stamp, a dash, then the session padded to six digits: session 42 ends in -000042.
std::string TFiscalSAT::NomeEnvio() const {
    return configArquivos_.PrefixoArqCFe + CarimboDoArquivo() + "-" + ZerosAEsquerda(numeroSessao_, 6);
}

std::string TFiscalSAT::CalcCFeNomeArq(const std::string& Pasta, const std::string& NomeArquivo,
                                       const std::string& Sufixo) {
    // The folder comes from CalcPath with cfe_'s emitter CNPJ and emission date, and it is created
    // before the name is returned.
    const std::string pasta = configArquivos_.CalcPath(Pasta, cfe_->Emit.CNPJ, cfe_->ide.dEmi());
    CriarPasta(pasta);
    // Without an explicit name the file is named by the prefix plus cfe_'s ID; Sufixo and ".xml"
    // follow either way.
    const std::string nome =
        NomeArquivo.empty() ? configArquivos_.PrefixoArqCFe + cfe_->infCFe.ID : NomeArquivo;
    return pasta + nome + Sufixo + ".xml";
}

std::string TFiscalSAT::CalcCFeCancNomeArq(const std::string& Pasta, const std::string& NomeArquivo,
                                           const std::string& Sufixo) {
    const std::string pasta = configArquivos_.CalcPath(Pasta, cfeCanc_->Emit.CNPJ, cfeCanc_->ide.dEmi());
    CriarPasta(pasta);
    std::string nome = NomeArquivo;
    if (nome.empty()) {
        // A cancellation that has no ID yet is named after the digits of the key it cancels.
        const std::string id =
            cfeCanc_->infCFe.ID.empty() ? platform::DigitsOnly(cfeCanc_->infCFe.chCanc) : cfeCanc_->infCFe.ID;
        nome = configArquivos_.PrefixoArqCFeCanc + id;
    }
    return pasta + nome + Sufixo + ".xml";
}

void TFiscalSAT::InicializaCFe(cfe::TCFe* ACFe) {
    // Works on the given document, or on cfe_ when none is given. After clearing it, it copies the
    // identification, emitter and version fields from the configuration and fixes the model at 59.
    cfe::TCFe& documento = ACFe != nullptr ? *ACFe : *cfe_;
    documento.Clear();
    documento.ide.CNPJ = config_.ide_CNPJ;
    documento.ide.tpAmb = config_.ide_tpAmb;
    documento.ide.numeroCaixa = static_cast<int>(config_.ide_numeroCaixa);
    documento.ide.signAC = signAC();
    documento.ide.modelo = 59;
    documento.Emit.CNPJ = config_.emit_CNPJ;
    documento.Emit.IE = config_.emit_IE;
    documento.Emit.IM = config_.emit_IM;
    documento.Emit.cRegTrib = config_.emit_cRegTrib;
    documento.Emit.cRegTribISSQN = config_.emit_cRegTribISSQN;
    documento.Emit.indRatISSQN = config_.emit_indRatISSQN;
    documento.infCFe.versaoDadosEnt = config_.infCFe_versaoDadosEnt;
}

std::string TFiscalSAT::EnviarDadosVenda() {
    // The XML is generated from cfe_ and then takes the same path as a document supplied by the
    // caller.
    return EnviarDadosVenda(cfe_->GerarXML(true));
}

std::string TFiscalSAT::IniciaEnvioVenda(const std::string& dadosVenda, const std::string& prefixoComando,
                                         const char* sufixoArquivo, const char* mensagemLog) {
    std::string xml = platform::Trimmed(dadosVenda);
    // The command text is recorded before the check and cleared again before raising, so an empty
    // sale leaves no command behind.
    comando_ = prefixoComando + xml + " )";
    if (xml.empty()) {
        comando_.clear();
        throw EFiscalSATErro("Parâmetro: \"dadosVenda\" não informado");
    }
    // Encoding comes before saving, so the saved file holds exactly the XML that is sent.
    xml = CodificarXML(xml);

    IniciaComando();
    if (configArquivos_.SalvarEnvio) {
        // The file is named after IniciaComando has run, so NomeEnvio reads numeroSessao_ as
        // IniciaComando leaves it.
        GravarXML(CalcCFeNomeArq(configArquivos_.PastaEnvio(), NomeEnvio(), sufixoArquivo), xml, mensagemLog);
    }
    return xml;
}

std::string TFiscalSAT::EnviarDadosVenda(const std::string& dadosVenda) {
    const std::string xml =
        IniciaEnvioVenda(dadosVenda, "EnviarDadosVenda( ", "-env", "  Gravando XML Venda enviado: ");

    std::string resposta;
    // A handler may answer in place of the device; when there is no handler, or it leaves the
    // answer empty, the XML goes to the device.
    if (OnEnviarDadosVenda) OnEnviarDadosVenda(xml, resposta);
    if (resposta.empty()) resposta = sat_->EnviarDadosVenda(numeroSessao_, codigoDeAtivacao(), xml);

    FinalizaComando(resposta);
    // DecodificaRetorno6000 reads resposta_, so it must come after FinalizaComando has been given
    // this answer.
    DecodificaRetorno6000();
    return respostaComando_;
}

void TFiscalSAT::DecodificaRetorno6000() {
    // Only code 6000 carries the coupon, in Base64 in field 6; any other code leaves cfe_ as it
    // was.
    if (resposta_.codigoDeRetorno != 6000) return;
    const std::string base64 = platform::Trimmed(resposta_.Campo(6));
    // An authorised sale without its coupon must not pass as a recorded sale.
    if (base64.empty()) throw EFiscalSATErro("Resposta 06000 do SAT sem o CF-e autorizado (campo 6 vazio)");
    // cfe_ is replaced by the device's coupon before saving, so the saved file and later prints
    // use the device's version.
    cfe_->SetXMLString(DecodificarBase64(base64));
    if (configArquivos_.SalvarCFe) GravarCFeVenda();
}

std::string TFiscalSAT::GravarCFeVenda() {
    // Named from the ID of the coupon that cfe_ now holds, with no suffix.
    const std::string arquivo = CalcCFeNomeArq(configArquivos_.PastaCFeVenda());
    cfe_->SaveToFile(TextoParaCaminho(arquivo));
    DoLog("  Gravando XML Venda recebido: " + arquivo);
    return arquivo;
}

void TFiscalSAT::DecodificaRetorno7000() {
    // This mirrors the 6000 path: code 7000 carries the cancellation document in field 6 and
    // replaces cfeCanc_.
    if (resposta_.codigoDeRetorno != 7000) return;
    const std::string base64 = platform::Trimmed(resposta_.Campo(6));
    if (base64.empty()) {
        throw EFiscalSATErro("Resposta 07000 do SAT sem o CF-e de cancelamento (campo 6 vazio)");
    }
    cfeCanc_->SetXMLString(DecodificarBase64(base64));
    if (configArquivos_.SalvarCFeCanc) {
        const std::string arquivo = CalcCFeCancNomeArq(configArquivos_.PastaCFeCancelamento());
        cfeCanc_->SaveToFile(TextoParaCaminho(arquivo));
        DoLog("  Gravando XML Cancelamento recebido: " + arquivo);
    }
}

void TFiscalSAT::CFe2CFeCanc() {
    // Builds the cancellation request for the sale in cfe_. The key is prefixoCFe_ followed by the
    // sale's ID; the date, time, CNPJ, signature, till number and buyer are copied.
    cfeCanc_->Clear();
    cfeCanc_->infCFe.versao = cfe_->infCFe.versao;
    cfeCanc_->infCFe.chCanc = prefixoCFe_ + cfe_->infCFe.ID;
    cfeCanc_->infCFe.SetdEmi(cfe_->ide.dEmi());
    cfeCanc_->infCFe.SethEmi(cfe_->ide.hEmi());
    cfeCanc_->ide.CNPJ = cfe_->ide.CNPJ;
    cfeCanc_->ide.signAC = cfe_->ide.signAC;
    cfeCanc_->ide.numeroCaixa = cfe_->ide.numeroCaixa;
    cfeCanc_->Dest.CNPJCPF = cfe_->Dest.CNPJCPF;
}

std::string TFiscalSAT::CancelarUltimaVenda() {
    CFe2CFeCanc();
    // The key and the XML both come from the cfeCanc_ that CFe2CFeCanc has just filled.
    return CancelarUltimaVenda(cfeCanc_->infCFe.chCanc, cfeCanc_->GerarXML(true));
}

std::string TFiscalSAT::CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento) {
    // The command text keeps the arguments untrimmed; the checks and the device use the trimmed
    // ones.
    comando_ = "CancelarUltimaVenda( " + chave + ", " + dadosCancelamento + " )";
    const std::string chaveAparada = platform::Trimmed(chave);
    std::string xml = platform::Trimmed(dadosCancelamento);
    if (chaveAparada.empty()) {
        comando_.clear();
        throw EFiscalSATErro("Parâmetro: \"chave\" não informado");
    }
    if (xml.empty()) {
        comando_.clear();
        throw EFiscalSATErro("Parâmetro: \"dadosCancelamento\" não informado");
    }
    xml = CodificarXML(xml);

    if (configArquivos_.SalvarEnvio) {
        // Unlike a sale, this file is written before IniciaComando. Its name comes from cfeCanc_
        // with the -env suffix and has no session number.
        GravarXML(CalcCFeCancNomeArq(configArquivos_.PastaEnvio(), "", "-env"), xml,
                  "  Gravando XML Cancelamento enviado: ");
    }

    IniciaComando();
    std::string resposta;
    if (OnCancelarUltimaVenda) OnCancelarUltimaVenda(xml, resposta);
    if (resposta.empty())
        resposta = sat_->CancelarUltimaVenda(numeroSessao_, codigoDeAtivacao(), chaveAparada, xml);

    FinalizaComando(resposta);
    DecodificaRetorno7000();
    return respostaComando_;
}

std::string TFiscalSAT::TesteFimAFim(const std::string& dadosVenda) {
    const std::string xml =
        IniciaEnvioVenda(dadosVenda, "TesteFimAFim(", "-teste-env", "  Gravando XML TesteFimAFim enviado: ");

    // There is no handler hook here: the test always goes to the device.
    FinalizaComando(sat_->TesteFimAFim(numeroSessao_, codigoDeAtivacao(), xml));

    // A passed test answers 9000 and carries the test coupon in field 5, one field earlier than a
    // sale does.
    if (resposta_.codigoDeRetorno == 9000) {
        const std::string base64 = platform::Trimmed(resposta_.Campo(5));
        if (base64.empty()) throw EFiscalSATErro("Resposta 09000 do SAT sem o CF-e de teste (campo 5 vazio)");
        cfe_->SetXMLString(DecodificarBase64(base64));
        if (configArquivos_.SalvarCFe) {
            // Saved in the sales folder with the -teste suffix, so it never takes the name of a
            // real coupon with the same ID.
            const std::string arquivo = CalcCFeNomeArq(configArquivos_.PastaCFeVenda(), "", "-teste");
            cfe_->SaveToFile(TextoParaCaminho(arquivo));
            DoLog("  Gravando XML TesteFimAFim recebido: " + arquivo);
        }
    }
    return respostaComando_;
}

}  // namespace sat
