/*
 * Fills a TCFeCanc from cancellation XML, group by group, through an XmlScanner over the reader's
 * copy of the text. The document is cleared first. Each level-1 group is then looked for with
 * Extrai and read only when found, so an absent group keeps its cleared defaults. The address and
 * the signature are read by the shared helpers LerEnderEmit and LerAssinatura.
 */
#include "sat/cfe/CFeCancR.h"

#include "sat/cfe/CFeCanc.h"
#include "sat/cfe/CFeLeituraComum.h"
#include "sat/cfe/CFeSignatureR.h"
#include "sat/cfe/XmlScanner.h"

namespace cfe {

bool TCFeCancR::LerXml() {
    XmlScanner leitor(arquivo_);
    // Clearing before reading means a read that throws midway leaves new values mixed with
    // defaults, never values left from an earlier document.
    canc_.Clear();

    if (leitor.Extrai(1, "infCFe")) {
        TCancInfCFe& inf = canc_.infCFe;
        inf.ID = ChaveDoId(leitor.LerAtributo("Id"));
        if (auto v = XmlScanner::ConverteDecimal(leitor.LerAtributo("versao"))) inf.versao = *v;
        inf.chCanc = leitor.LerAtributo("chCanc");
        // The infCFe-level dates come before ide: the emission of the coupon cancelled.
        inf.SetdEmi(leitor.LerData("dEmi"));
        inf.SethEmi(leitor.LerHora("hEmi"));
    }

    if (leitor.Extrai(1, "ide")) {
        TCancIde& ide = canc_.ide;
        ide.cUF = leitor.LerInteiro("cUF");
        ide.cNF = leitor.LerInteiro("cNF");
        ide.modelo = leitor.LerInteiro("mod");
        ide.nserieSAT = leitor.LerInteiro("nserieSAT");
        ide.nCFe = leitor.LerInteiro("nCFe");
        // The cancellation's own emission: kept so that a cancellation read and
        // written again, or printed, still carries its date and time.
        ide.SetdEmi(leitor.LerData("dEmi"));
        ide.SethEmi(leitor.LerHora("hEmi"));
        ide.cDV = leitor.LerInteiro("cDV");
        ide.CNPJ = leitor.LerDigitos("CNPJ");
        ide.signAC = leitor.LerTexto("signAC");
        ide.assinaturaQRCODE = leitor.LerTexto("assinaturaQRCODE");
        ide.numeroCaixa = leitor.LerInteiro("numeroCaixa");
    }

    if (leitor.Extrai(1, "emit")) {
        TCancEmit& emit = canc_.Emit;
        emit.CNPJ = leitor.LerTexto("CNPJ");
        emit.xNome = leitor.LerTexto("xNome");
        emit.xFant = leitor.LerTexto("xFant");
        emit.IE = leitor.LerTexto("IE");
        emit.IM = leitor.LerTexto("IM");
        LerEnderEmit(leitor, emit.EnderEmit);
    }

    if (leitor.Extrai(1, "dest")) {
        std::string doc = leitor.LerTexto("CNPJ");
        // A destination may carry either document. CPF is looked at only when the CNPJ text comes
        // back empty.
        if (doc.empty()) doc = leitor.LerTexto("CPF");
        canc_.Dest.CNPJCPF = std::move(doc);
    }

    if (leitor.Extrai(1, "total")) canc_.Total.vCFe = leitor.LerMoeda("vCFe");

    if (leitor.Extrai(1, "infAdic")) {
        std::size_t cursor = 0;
        // The same cursor is passed to every call, so successive passes reach successive obsFisco
        // entries in document order. Each one found is appended with New.
        while (leitor.ExtraiSeguinte(2, "obsFisco", cursor)) {
            TObsFisco& obs = canc_.InfAdic.obsFisco.New();
            obs.xCampo = leitor.LerAtributo("xCampo");
            obs.xTexto = leitor.LerTexto("xTexto");
        }
    }

    LerAssinatura(leitor, canc_.Signature);
    return true;
}

}  // namespace cfe
