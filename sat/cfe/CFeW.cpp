/*
 * Turns a TCFe into CF-e-SAT XML by calling one Gerar method per group in a fixed order through a
 * single TGeradorXml: declaration, CFe, infCFe, ide, emit, dest, entrega, each det, total, pgto
 * and infAdic, then infCFe is closed and the Signature group follows inside CFe. GerarXml sets
 * apenasApp_ first, and every Gerar method reads it to leave out the fields that only the full
 * form carries. Each method opens and closes its own group, except infCFe, which GerarInfCFe opens
 * and GerarXml closes. Warnings raised by the generator while writing are copied into alertas_
 * once the document is done.
 */
#include "sat/cfe/CFeW.h"

#include "platform/core/Text.h"
#include "sat/cfe/CFeCodes.h"
#include "sat/cfe/CFeFormatos.h"
#include "sat/cfe/CFeWAuxiliar.h"
#include "sat/cfe/GeradorXml.h"

namespace cfe {
namespace {
// The layout's limit of items per coupon.
constexpr std::size_t kMaximoItens = 500;
}  // namespace

std::string TCFeW::ObterNomeArquivo() const {
    return platform::DigitsOnly(cfe_.infCFe.ID) + "-cfe.xml";
}

std::string TCFeW::GerarXml(bool ApenasTagsAplicacao) {
    // Every Gerar method reads apenasApp_, so it must be set before the first of them runs.
    apenasApp_ = ApenasTagsAplicacao;
    // The options are copied from the public fields once, here, so changing them later does not
    // affect this generation.
    TGeradorXml g({RetirarAcentos, IdentarXML, TamanhoIdentacao});

    g.Declaracao();
    g.AbreGrupo("CFe");
    GerarInfCFe(g);
    GerarIde(g);
    GerarEmit(g);
    GerarDest(g);
    GerarEntrega(g);
    // Going over 500 items does not stop generation; it only adds a warning, and every item is
    // still written.
    if (cfe_.Det.size() > kMaximoItens)
        g.Alerta("det: " + std::to_string(cfe_.Det.size()) + " itens, acima do máximo de " +
                 std::to_string(kMaximoItens));
    // Items are passed by non-const reference because GerarProd writes indRegra back into the
    // document.
    for (TDet& det : cfe_.Det) GerarDet(g, det);
    GerarTotal(g);
    GerarPagto(g);
    GerarInfAdic(g);
    // infCFe closes only after infAdic, which places Signature as a sibling of infCFe inside CFe.
    g.FechaGrupo("infCFe");
    GerarSignature(g, cfe_.signature, platform::DigitsOnly(cfe_.infCFe.ID));
    g.FechaGrupo("CFe");

    // This replaces the previous generation's warnings, so Alertas holds only the last run's.
    alertas_ = g.Alertas();
    return g.Xml();
}

void TCFeW::GerarInfCFe(TGeradorXml& g) {
    const TInfCFe& inf = cfe_.infCFe;
    std::string abertura = "infCFe";
    // versao, versaoSB and Id appear only in the full form, while versaoDadosEnt is in both; in
    // the application form, versaoDadosEnt 0.07 gives the opening `infCFe versaoDadosEnt="0.07"`.
    if (!apenasApp_) abertura += " versao=\"" + FormataVersao(inf.versao) + "\"";
    abertura += " versaoDadosEnt=\"" + FormataVersao(inf.versaoDadosEnt) + "\"";
    if (!apenasApp_) {
        abertura += " versaoSB=\"" + FormataInteiro(inf.versaoSB, 6) + "\"";
        abertura += " Id=\"" + IdDoDocumento(inf.ID, cfe_.signature) + "\"";
    }
    g.AbreGrupo(abertura);
}

void TCFeW::GerarIde(TGeradorXml& g) {
    const TIde& ide = cfe_.ide;
    g.AbreGrupo("ide");
    if (!apenasApp_) {
        // The fields from cUF to tpAmb appear only in the full form; signAC, CNPJ and numeroCaixa
        // are in both.
        g.Inteiro("cUF", 2, false, ide.cUF);
        g.Inteiro("cNF", 6, false, ide.cNF);
        g.Inteiro("mod", 2, false, ide.modelo);
        g.Inteiro("nserieSAT", 9, false, ide.nserieSAT);
        g.Inteiro("nCFe", 6, false, ide.nCFe);
        g.Data("dEmi", false, ide.dEmi());
        g.Hora("hEmi", false, ide.hEmi());
        // The device's check digit is part of the signed coupon, 0 included.
        g.Inteiro("cDV", 1, cfe_.signature.DoEquipamento(), ide.cDV);
        g.Texto("tpAmb", 1, false, ToCode(ide.tpAmb));
    }
    g.CNPJCPF(true, ide.CNPJ);
    g.Texto("signAC", 344, true, ide.signAC);
    // assinaturaQRCODE appears in the full form only; signAC, just above, appears in both forms as
    // a mandatory field.
    if (!apenasApp_) g.Texto("assinaturaQRCODE", 344, false, ide.assinaturaQRCODE);
    g.Inteiro("numeroCaixa", 3, true, ide.numeroCaixa);
    g.FechaGrupo("ide");
}

void TCFeW::GerarEmit(TGeradorXml& g) {
    const TEmit& emit = cfe_.Emit;
    // temIM is computed once and controls both IM and cRegTribISSQN, so an IM that is blank or all
    // spaces leaves out both.
    const bool temIM = !platform::Trim(emit.IM).empty();
    g.AbreGrupo("emit");
    g.CNPJCPF(true, emit.CNPJ);
    if (!apenasApp_) {
        g.Texto("xNome", 60, false, emit.xNome);
        g.Texto("xFant", 60, false, emit.xFant);
        GerarEnderEmit(g, emit.EnderEmit, AjustarTagNro);
    }
    // Only the digits of IE are written, so "123.456.789" becomes "123456789".
    g.Texto("IE", 12, true, platform::DigitsOnly(emit.IE));
    if (temIM) g.Texto("IM", 15, true, emit.IM);
    if (!apenasApp_) g.Texto("cRegTrib", 1, false, ToCode(emit.cRegTrib));
    // cRegTribISSQN is written in both forms, but only when IM is present and the regime is not
    // RTISSNenhum.
    if (temIM && emit.cRegTribISSQN != RTISSNenhum)
        g.Texto("cRegTribISSQN", 1, false, ToCode(emit.cRegTribISSQN));
    g.Texto("indRatISSQN", 1, true, ToCode(emit.indRatISSQN));
    g.FechaGrupo("emit");
}

void TCFeW::GerarDest(TGeradorXml& g) {
    g.AbreGrupo("dest");
    // dest is always written, even when both of its fields are empty.
    g.CNPJCPF(false, cfe_.Dest.CNPJCPF);
    g.Texto("xNome", 60, false, cfe_.Dest.xNome);
    g.FechaGrupo("dest");
}

void TCFeW::GerarEntrega(TGeradorXml& g) {
    const TEntrega& e = cfe_.Entrega;
    // entrega is left out only when all six fields are empty; if any one of them is filled, the
    // whole group is written with its mandatory fields.
    if (e.xLgr.empty() && e.nro.empty() && e.xCpl.empty() && e.xBairro.empty() && e.xMun.empty() &&
        e.UF.empty())
        return;
    g.AbreGrupo("entrega");
    g.Texto("xLgr", 60, true, e.xLgr);
    // The street number goes through AjustaNro, so "7" is written as "007" when AjustarTagNro is
    // set.
    g.Texto("nro", 60, true, AjustaNro(e.nro, AjustarTagNro));
    g.Texto("xCpl", 60, false, e.xCpl);
    g.Texto("xBairro", 60, true, e.xBairro);
    g.Texto("xMun", 60, true, e.xMun);
    g.Texto("UF", 2, true, e.UF);
    g.FechaGrupo("entrega");
}

void TCFeW::GerarTotal(TGeradorXml& g) {
    const TTotal& t = cfe_.Total;
    const rtl::Currency zero;
    g.AbreGrupo("total");
    if (!apenasApp_) {
        const TICMSTot& i = t.ICMSTot;
        // ICMSTot is written only when at least one of its eight values is above zero; values that
        // are zero or negative alone leave the group out.
        if (i.vICMS > zero || i.vProd > zero || i.vDesc > zero || i.vPIS > zero || i.vCOFINS > zero ||
            i.vPISST > zero || i.vCOFINSST > zero || i.vOutro > zero) {
            g.AbreGrupo("ICMSTot");
            g.Decimal("vICMS", 2, true, i.vICMS);
            g.Decimal("vProd", 2, true, i.vProd);
            g.Decimal("vDesc", 2, true, i.vDesc);
            g.Decimal("vPIS", 2, true, i.vPIS);
            g.Decimal("vCOFINS", 2, true, i.vCOFINS);
            g.Decimal("vPISST", 2, true, i.vPISST);
            g.Decimal("vCOFINSST", 2, true, i.vCOFINSST);
            g.Decimal("vOutro", 2, true, i.vOutro);
            g.FechaGrupo("ICMSTot");
        }
        // vCFe is always written in the full form, whether or not ICMSTot was written.
        g.Decimal("vCFe", 2, true, t.vCFe);
        const TISSQNtot& s = t.ISSQNtot;
        if (s.vBC > zero || s.vISS > zero || s.vPIS > zero || s.vCOFINS > zero || s.vPISST > zero ||
            s.vCOFINSST > zero) {
            g.AbreGrupo("ISSQNtot");
            g.Decimal("vBC", 2, true, s.vBC);
            g.Decimal("vISS", 2, true, s.vISS);
            g.Decimal("vPIS", 2, true, s.vPIS);
            g.Decimal("vCOFINS", 2, true, s.vCOFINS);
            g.Decimal("vPISST", 2, true, s.vPISST);
            g.Decimal("vCOFINSST", 2, true, s.vCOFINSST);
            g.FechaGrupo("ISSQNtot");
        }
    }
    const TDescAcrEntr& d = t.DescAcrEntr;
    // DescAcrEntr is written in both forms when either value is above zero, and then both values
    // are written.
    if (d.vDescSubtot > zero || d.vAcresSubtot > zero) {
        g.AbreGrupo("DescAcrEntr");
        g.Decimal("vDescSubtot", 2, false, d.vDescSubtot);
        g.Decimal("vAcresSubtot", 2, false, d.vAcresSubtot);
        g.FechaGrupo("DescAcrEntr");
    }
    g.Decimal("vCFeLei12741", 2, true, t.vCFeLei12741);
    g.FechaGrupo("total");
}

void TCFeW::GerarPagto(TGeradorXml& g) {
    g.AbreGrupo("pgto");
    // Each payment gets one MP group, in list order; with no payments, pgto is empty in the
    // application form.
    for (const TMP& mp : cfe_.Pagto) {
        g.AbreGrupo("MP");
        g.Texto("cMP", 2, false, ToCode(mp.cMP));
        g.Decimal("vMP", 2, true, mp.vMP);
        g.Inteiro("cAdmC", 3, false, mp.cAdmC);
        g.FechaGrupo("MP");
    }
    if (!apenasApp_) g.Decimal("vTroco", 2, true, cfe_.Pagto.vTroco);
    g.FechaGrupo("pgto");
}

void TCFeW::GerarInfAdic(TGeradorXml& g) {
    const TInfAdic& inf = cfe_.InfAdic;
    // infAdic is left out when infCpl is blank and there is no obsFisco entry.
    if (platform::Trim(inf.infCpl).empty() && inf.obsFisco.empty()) return;
    g.AbreGrupo("infAdic");
    // Space removal is turned off only for infCpl and then set to true again for the fields that
    // follow.
    g.RetirarEspacos = false;
    g.Texto("infCpl", 5000, false, inf.infCpl);
    g.RetirarEspacos = true;
    if (!apenasApp_) {
        for (const TObsFisco& obs : inf.obsFisco) {
            // xCampo is trimmed and placed directly into the opening tag text.
            g.AbreGrupo("obsFisco xCampo=\"" + std::string(platform::Trim(obs.xCampo)) + "\"");
            g.Texto("xTexto", 60, true, obs.xTexto);
            g.FechaGrupo("obsFisco");
        }
    }
    g.FechaGrupo("infAdic");
}

}  // namespace cfe
