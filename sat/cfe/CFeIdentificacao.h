/*
 * Plain value structs for the header groups of a CF-e. Each field starts at zero, empty or a named
 * enum value, and each struct compares member by member through its defaulted operator==. For TIde
 * that comparison also covers the TDataHoraEmissao base. TEmit nests the issuer's address as
 * TEnderEmit, while TEntrega keeps its own flat address fields plus UF.
 */
#pragma once

#include <string>

#include "sat/cfe/CFeDataHora.h"
#include "sat/cfe/CFeEnums.h"

// The header groups of a CF-e: infCFe, ide, emit, dest and entrega.

namespace cfe {

struct TInfCFe {
    double versao = 0;
    double versaoDadosEnt = 0;
    int versaoSB = 0;
    std::string ID;  // the 44-digit key, as stored
    bool operator==(const TInfCFe&) const = default;
};

// dEmi()/hEmi() (and their setters) come from TDataHoraEmissao.
struct TIde : TDataHoraEmissao {
    int cUF = 0;
    int cNF = 0;
    int modelo = 0;
    int nserieSAT = 0;
    int nCFe = 0;
    int cDV = 0;
    TTipoAmbiente tpAmb = taHomologacao;
    std::string CNPJ;  // the application maker's CNPJ
    std::string signAC;
    std::string assinaturaQRCODE;
    int numeroCaixa = 0;
    bool operator==(const TIde&) const = default;
};

struct TEnderEmit {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    std::string xMun;
    // CEP is held as an int, so any leading zero of a postal code is lost. LerEnderEmit fills it
    // through LerInteiro, so a missing tag gives 0.
    int CEP = 0;
    bool operator==(const TEnderEmit&) const = default;
};

struct TEmit {
    std::string CNPJ;
    std::string xNome;
    std::string xFant;
    TEnderEmit EnderEmit;
    std::string IE;
    std::string IM;
    TRegTrib cRegTrib = RTSimplesNacional;
    TRegTribISSQN cRegTribISSQN = RTISSNenhum;
    TIndRatISSQN indRatISSQN = irSim;
    bool operator==(const TEmit&) const = default;
};

struct TDest {
    std::string CNPJCPF;
    std::string xNome;
    bool operator==(const TDest&) const = default;
};

struct TEntrega {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    std::string xMun;
    std::string UF;
    bool operator==(const TEntrega&) const = default;
};

}  // namespace cfe
