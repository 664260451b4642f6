/*
 * Writes a TCFeCanc as CFeCanc XML through one TGeradorXml, either in full or with only the tags
 * the application fills. GerarXml records the form in apenasApp_ and then calls the group writers
 * in document order. GerarInfCFe opens infCFe without closing it, so every later group lands
 * inside it until GerarXml closes it. The signature is written after that, outside infCFe but
 * inside CFeCanc.
 */
#include "sat/cfe/CFeCancW.h"

#include "platform/core/Text.h"
#include "sat/cfe/CFeFormatos.h"
#include "sat/cfe/CFeWAuxiliar.h"
#include "sat/cfe/GeradorXml.h"

namespace cfe {

std::string TCFeCancW::ObterNomeArquivo() const {
    // Example: an ID of "CFe12345" gives "12345-can-cfe.xml".
    return platform::DigitsOnly(canc_.infCFe.ID) + "-can-cfe.xml";
}

std::string TCFeCancW::GerarXml(bool ApenasTagsAplicacao) {
    apenasApp_ = ApenasTagsAplicacao;
    TGeradorXml g({RetirarAcentos, IdentarXML, TamanhoIdentacao});
    g.Declaracao();
    g.AbreGrupo("CFeCanc");
    GerarInfCFe(g);
    GerarIde(g);
    GerarEmit(g);
    GerarDest(g);
    GerarTotal(g);
    GerarInfAdic(g);
    g.FechaGrupo("infCFe");
    GerarSignature(g, canc_.Signature, platform::DigitsOnly(canc_.infCFe.ID));
    g.FechaGrupo("CFeCanc");
    return g.Xml();
}

void TCFeCancW::GerarInfCFe(TGeradorXml& g) {
    const TCancInfCFe& inf = canc_.infCFe;
    // The full form leaves a blank after each attribute value and before the
    // next attribute: two blanks between them.
    std::string abertura = "infCFe";
    // In the application form chCanc is infCFe's only attribute. versao and Id are added only in
    // the full form.
    if (!apenasApp_)
        abertura += " versao=\"" + FormataVersao(inf.versao) + "\"  Id=\"" +
                    IdDoDocumento(inf.ID, canc_.Signature) + "\" ";
    abertura += " chCanc=\"" + inf.chCanc + "\"";
    g.AbreGrupo(abertura);
    if (!apenasApp_) {
        g.Data("dEmi", false, inf.dEmi());
        g.Hora("hEmi", false, inf.hEmi());
    }
}

void TCFeCancW::GerarIde(TGeradorXml& g) {
    const TCancIde& ide = canc_.ide;
    g.AbreGrupo("ide");
    if (!apenasApp_) {
        g.Inteiro("cUF", 2, true, ide.cUF);
        g.Inteiro("cNF", 6, true, ide.cNF);
        g.Inteiro("mod", 2, true, ide.modelo);
        g.Inteiro("nserieSAT", 9, true, ide.nserieSAT);
        g.Inteiro("nCFe", 6, true, ide.nCFe);
        g.Data("dEmi", true, ide.dEmi());
        g.Hora("hEmi", false, ide.hEmi());
        g.Inteiro("cDV", 1, true, ide.cDV);
    }
    // In the application form ide holds only CNPJ, signAC and numeroCaixa.
    g.CNPJCPF(true, ide.CNPJ);
    g.Texto("signAC", 344, true, ide.signAC);
    if (!apenasApp_) g.Texto("assinaturaQRCODE", 344, false, ide.assinaturaQRCODE);
    g.Inteiro("numeroCaixa", 3, true, ide.numeroCaixa);
    g.FechaGrupo("ide");
}

void TCFeCancW::GerarEmit(TGeradorXml& g) {
    const TCancEmit& emit = canc_.Emit;
    g.AbreGrupo("emit");
    // In the application form emit is written as an empty group.
    if (!apenasApp_) {
        g.CNPJCPF(true, emit.CNPJ);
        g.Texto("xNome", 60, false, emit.xNome);
        g.Texto("xFant", 60, false, emit.xFant);
        GerarEnderEmit(g, emit.EnderEmit, AjustarTagNro);
        // IE is reduced to its digits before writing. IM is written only when it is not blank
        // after trimming.
        g.Texto("IE", 12, true, platform::DigitsOnly(emit.IE));
        if (!platform::Trim(emit.IM).empty()) g.Texto("IM", 15, true, emit.IM);
    }
    g.FechaGrupo("emit");
}

void TCFeCancW::GerarDest(TGeradorXml& g) {
    g.AbreGrupo("dest");
    // The full form always writes the destination document. The application form writes it only
    // when VersaoAoMenos(versao, 7) is false.
    if (!apenasApp_ || !VersaoAoMenos(canc_.infCFe.versao, 7)) g.CNPJCPF(false, canc_.Dest.CNPJCPF);
    g.FechaGrupo("dest");
}

void TCFeCancW::GerarTotal(TGeradorXml& g) {
    g.AbreGrupo("total");
    if (!apenasApp_) g.Decimal("vCFe", 2, true, canc_.Total.vCFe);
    g.FechaGrupo("total");
}

void TCFeCancW::GerarInfAdic(TGeradorXml& g) {
    const auto& obsFisco = canc_.InfAdic.obsFisco;
    // With no observations, no infAdic group is written at all.
    if (obsFisco.empty()) return;
    g.AbreGrupo("infAdic");
    if (!apenasApp_) {
        for (const TObsFisco& obs : obsFisco) {
            g.AbreGrupo("obsFisco xCampo=\"" + std::string(platform::Trim(obs.xCampo)) + "\"");
            g.Texto("xTexto", 60, true, obs.xTexto);
            g.FechaGrupo("obsFisco");
        }
    }
    g.FechaGrupo("infAdic");
}

}  // namespace cfe
