/*
 * The functions of the ER SAT library (the fifteen of the ER and ConsultarUltimaSessaoFiscal) as the SAT
 * emulator exports them. Every function returns a zero-terminated answer owned by the library; it stays valid
 * until the next call made by the same thread, so the caller copies it and never frees it.
 */
#ifndef SAT_EMULADOR_H
#define SAT_EMULADOR_H

#if defined(_WIN32)
#if defined(SAT_EMULADOR_CDECL)
#define SAT_EMULADOR_CALL __cdecl
#else
#define SAT_EMULADOR_CALL __stdcall
#endif
#if defined(SAT_EMULADOR_BUILD)
#define SAT_EMULADOR_API __declspec(dllexport)
#else
#define SAT_EMULADOR_API __declspec(dllimport)
#endif
#else
#define SAT_EMULADOR_CALL
#define SAT_EMULADOR_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

SAT_EMULADOR_API char* SAT_EMULADOR_CALL AtivarSAT(int numeroSessao, int subComando, char* codigoDeAtivacao,
                                                   char* CNPJ, int cUF);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL ComunicarCertificadoICPBRASIL(int numeroSessao,
                                                                       char* codigoDeAtivacao,
                                                                       char* certificado);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL EnviarDadosVenda(int numeroSessao, char* codigoDeAtivacao,
                                                          char* dadosVenda);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL CancelarUltimaVenda(int numeroSessao, char* codigoDeAtivacao,
                                                             char* chave, char* dadosCancelamento);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL ConsultarSAT(int numeroSessao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL TesteFimAFim(int numeroSessao, char* codigoDeAtivacao,
                                                      char* dadosVenda);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL ConsultarStatusOperacional(int numeroSessao, char* codigoDeAtivacao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL ConsultarNumeroSessao(int numeroSessao, char* codigoDeAtivacao,
                                                               int cNumeroDeSessao);
// The kept answer of the last EnviarDadosVenda or CancelarUltimaVenda, as ConsultarNumeroSessao gives it.
SAT_EMULADOR_API char* SAT_EMULADOR_CALL ConsultarUltimaSessaoFiscal(int numeroSessao,
                                                                     char* codigoDeAtivacao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL ConfigurarInterfaceDeRede(int numeroSessao, char* codigoDeAtivacao,
                                                                   char* dadosConfiguracao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL AssociarAssinatura(int numeroSessao, char* codigoDeAtivacao,
                                                            char* CNPJvalue, char* assinaturaCNPJs);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL AtualizarSoftwareSAT(int numeroSessao, char* codigoDeAtivacao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL ExtrairLogs(int numeroSessao, char* codigoDeAtivacao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL BloquearSAT(int numeroSessao, char* codigoDeAtivacao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL DesbloquearSAT(int numeroSessao, char* codigoDeAtivacao);
SAT_EMULADOR_API char* SAT_EMULADOR_CALL TrocarCodigoDeAtivacao(int numeroSessao, char* codigoDeAtivacao,
                                                                int opcao, char* novoCodigo,
                                                                char* confNovoCodigo);

#ifdef __cplusplus
}
#endif

#endif
