/*
 * Schema of the suite's shared database, as far as the SAT monitor relies on it.
 *
 * Run on a new, empty database whose default character set is WIN1252 (monitor-db-create does
 * that; isql-fb -i works too). Column order and types are part of the contract: the record digest
 * of a row is computed over its columns in table order, so never reorder or retype a column.
 *
 * NOT NULL marks the columns that the record sets require; the key columns carry the primary keys.
 */

SET SQL DIALECT 3;

/* ---------------------------------------------------------------- sales */

CREATE TABLE PEDIDO (
  ID                  INTEGER NOT NULL,
  PEDIDO_NUM          VARCHAR(10),
  IDCLIENTE           INTEGER NOT NULL,
  ID_VENDEDOR         INTEGER NOT NULL,
  DATA_PEDIDO         TIMESTAMP,
  HORA_PEDIDO         TIMESTAMP,
  DATA_ENTREGA        TIMESTAMP,
  HORA_ENTREGA        TIMESTAMP,
  ID_CLASSIFICACAO    INTEGER NOT NULL,
  CONFIRMADA          CHAR(1),
  ENTREGUE            CHAR(1),
  VALOR               DOUBLE PRECISION,
  DESCONTO            DOUBLE PRECISION,
  ACRESCIMO           DOUBLE PRECISION,
  OUTRAS_DESPESAS     DOUBLE PRECISION,
  VALOR_TOTAL         DOUBLE PRECISION,
  CANCELADO           CHAR(1),
  ID_FORMAPAG         INTEGER,
  END_ENTREGA         VARCHAR(30),
  NUM_END_ENTREGA     VARCHAR(10),
  COMPL_END_ENTREGA   VARCHAR(20),
  BAIRRO_END_ENTREGA  VARCHAR(20),
  CID_END_ENTREGA     VARCHAR(20),
  UF_END_ENTREGA      CHAR(2),
  CEP_END_ENTREGA     VARCHAR(10),
  CLIENTE             VARCHAR(50),
  TIPODOC             INTEGER,
  TIPO_PEDIDO         INTEGER,
  VALOR_REAL          DOUBLE PRECISION,
  MARGEM_VENDA        DOUBLE PRECISION,
  VALOR_COMISSAO      DOUBLE PRECISION,
  TOTAL_GERAL         DOUBLE PRECISION,
  COO                 INTEGER,
  CCF                 INTEGER,
  GNF                 INTEGER,
  DAV                 VARCHAR(1),
  CNPJCPF             VARCHAR(18),
  INSCEST             VARCHAR(18),
  VALOR_TROCO         DOUBLE PRECISION,
  CAIXA               VARCHAR(3),
  IDEMPRESA           INTEGER NOT NULL,
  DAV_IMPRESSO        INTEGER,
  NATOP               VARCHAR(250),
  ALIQ_ICMS           DOUBLE PRECISION,
  BASE_ICMS           DOUBLE PRECISION,
  VALOR_ICMS          DOUBLE PRECISION,
  ALIQ_ICMS_ST        DOUBLE PRECISION,
  BASE_ICMS_ST        DOUBLE PRECISION,
  VALOR_ICMS_ST       DOUBLE PRECISION,
  VALOR_PIS           DOUBLE PRECISION,
  VALOR_COFINS        DOUBLE PRECISION,
  VALOR_IPI           DOUBLE PRECISION,
  MD5REGISTRO         VARCHAR(32),
  NUMPV               VARCHAR(10),
  CER                 INTEGER,
  ID_MESA             INTEGER,
  ABASTECIMENTO       CHAR(1),
  STATUS_ABASTEC      INTEGER,
  NUMSERIEECF         VARCHAR(30),
  PLACA_VEIC          VARCHAR(7),
  ODOMETRO            VARCHAR(10),
  CHAVE_NFE           VARCHAR(100),
  STATUS_NFE          CHAR(3),
  PROTOCOLO_NFE       VARCHAR(100),
  RECIBO_NFE          VARCHAR(100),
  DEVOLUCAO           CHAR(1),
  NUMERO_DOC          VARCHAR(10),
  SINCRONIZADO        CHAR(1),
  IDUSUARIOCANC       INTEGER,
  VALOR_CARGA_TRIB    DOUBLE PRECISION,
  NUMDAV              VARCHAR(10),
  TIPO_FRETE          INTEGER,
  VALOR_FRETE         DOUBLE PRECISION,
  VALOR_SEGURO        DOUBLE PRECISION,
  VALOR_OUTROS        DOUBLE PRECISION,
  BASE_ISS            DOUBLE PRECISION,
  VALOR_ISS           DOUBLE PRECISION,
  BASE_PIS            DOUBLE PRECISION,
  BASE_COFINS         DOUBLE PRECISION,
  BASE_IPI            DOUBLE PRECISION,
  IDPLANOCONTAS       INTEGER,
  IDCENTROCUSTO       INTEGER,
  NFE_TIPOEMISS       INTEGER,
  NAUTORIZA_VIDALINK  VARCHAR(20),
  NUM_LOTE            VARCHAR(20),
  ARQUIVO_XML         VARCHAR(512),
  VAL_CARGA_FED       DOUBLE PRECISION,
  VAL_CARGA_EST       DOUBLE PRECISION,
  VAL_CARGA_MUN       DOUBLE PRECISION,
  NOTAMANUAL          CHAR(1),
  COO_CONF_MESA       INTEGER,
  MODELO              CHAR(3),
  DATA_AUTORIZA       TIMESTAMP,
  HORA_AUTORIZA       TIMESTAMP,
  OBSNFE_1            VARCHAR(150),
  OBSNFE_2            VARCHAR(150),
  OBSNFE_3            VARCHAR(150),
  OBSNFE_4            VARCHAR(150),
  CODIGOSEFAZ         INTEGER,
  NUMEROSESSAO        INTEGER,
  CONSTRAINT PK_PEDIDO PRIMARY KEY (ID)
);

/* COO_1 and CCF_1 of the item record set come from the join with PEDIDO; they are no columns. */
CREATE TABLE PEDIDO_ITENS (
  ID                  INTEGER NOT NULL,
  IDPEDIDO            INTEGER NOT NULL,
  IDPRODUTO           INTEGER NOT NULL,
  DESCRICAO           VARCHAR(50),
  QUANTIDADE          DOUBLE PRECISION,
  VALOR               DOUBLE PRECISION,
  DESCONTO            DOUBLE PRECISION,
  ACRESCIMO           DOUBLE PRECISION,
  VALOR_TOTAL         DOUBLE PRECISION,
  MARGEM              DOUBLE PRECISION,
  VALOR_REAL          DOUBLE PRECISION,
  TIPOPROD            INTEGER,
  CANCELADO           CHAR(1),
  NUM_ITEM            INTEGER,
  EAN13               VARCHAR(14),
  CST                 VARCHAR(3),
  CFOP                VARCHAR(4),
  ALIQ_ICMS           DOUBLE PRECISION,
  BASE_ICMS           DOUBLE PRECISION,
  VALOR_ICMS          DOUBLE PRECISION,
  REDUCAO_BASE        DOUBLE PRECISION,
  ALIQ_ICMS_ST        DOUBLE PRECISION,
  BASE_ICMS_ST        DOUBLE PRECISION,
  VALOR_ICMS_ST       DOUBLE PRECISION,
  VALOR_PIS           DOUBLE PRECISION,
  VALOR_COFINS        DOUBLE PRECISION,
  VALOR_IPI           DOUBLE PRECISION,
  MD5REGISTRO         VARCHAR(32),
  ID_BICO             INTEGER,
  ID_TANQUE           INTEGER,
  ID_BOMBA            INTEGER,
  EI                  DOUBLE PRECISION,
  EF                  DOUBLE PRECISION,
  MVA                 DOUBLE PRECISION,
  ID_VENDEDOR         INTEGER,
  COO                 INTEGER,
  CCF                 INTEGER,
  GNF                 INTEGER,
  NUMSERIEECF         VARCHAR(30),
  ID_ABASTECIMENTO    INTEGER,
  ALIQ_PIS            DOUBLE PRECISION,
  ALIQ_COFINS         DOUBLE PRECISION,
  BASE_PIS            DOUBLE PRECISION,
  BASE_COFINS         DOUBLE PRECISION,
  ALIQ_IPI            DOUBLE PRECISION,
  BASE_IPI            DOUBLE PRECISION,
  CST_IPI             CHAR(2),
  CST_PIS             CHAR(2),
  CST_COFINS          CHAR(2),
  ALIQ_ISS            DOUBLE PRECISION,
  BASE_ISS            DOUBLE PRECISION,
  VALOR_ISS           DOUBLE PRECISION,
  UNIDADE             CHAR(3),
  VALOR_REENBOLSO     DOUBLE PRECISION,
  VALOR_SUBSIDIO      DOUBLE PRECISION,
  ID_BICO_PERDA       INTEGER,
  ID_COR              INTEGER,
  ID_TAMANHO          INTEGER,
  CSOSN               CHAR(3),
  CONSTRAINT PK_PEDIDO_ITENS PRIMARY KEY (ID)
);

CREATE TABLE PEDIDO_FORMAPAG (
  ID                  INTEGER NOT NULL,
  IDPEDIDO            INTEGER NOT NULL,
  ID_FORMAPAG_CUPOM   INTEGER NOT NULL,
  VALOR               DOUBLE PRECISION,
  TROCO               DOUBLE PRECISION,
  TIPO_DOCUMENTO      INTEGER,
  DESCRICAO           VARCHAR(20),
  CONFIRMADO          CHAR(1),
  MD5REGISTRO         VARCHAR(32),
  DESCONTO            DOUBLE PRECISION,
  COO                 INTEGER,
  CCF                 INTEGER,
  GNF                 INTEGER,
  NUMSERIEECF         VARCHAR(30),
  VINCULAR            CHAR(1) NOT NULL,
  TIPO_TEF            VARCHAR(10),
  NOME_REDE           VARCHAR(20),
  NSU_DOC             VARCHAR(10),
  PARCELAS_TEF        INTEGER,
  CONSTRAINT PK_PEDIDO_FORMAPAG PRIMARY KEY (ID)
);

CREATE TABLE FORMA_PAGTO (
  ID                  INTEGER NOT NULL,
  DESCRICAO           VARCHAR(50),
  TIPO_PAGTO          INTEGER,
  TIPO_DOCUMENTO      INTEGER,
  GERAR_CONTA         CHAR(1),
  MOVIMENO_CAIXA      CHAR(1),
  ATIVO               CHAR(1) NOT NULL,
  FORMA_PAGTO         VARCHAR(200) NOT NULL,
  QUANT_PAGTOS        INTEGER,
  CONSTRAINT PK_FORMA_PAGTO PRIMARY KEY (ID)
);

CREATE TABLE CLASSIFICACAO (
  ID                  INTEGER NOT NULL,
  DESCRICAO           VARCHAR(50),
  TIPO                INTEGER,
  TIPO_MOVIMENTO      INTEGER,
  BAIXAR_ESTOQUE      CHAR(1),
  GERAR_MOVIMENTO     CHAR(1),
  MODELO              VARCHAR(2),
  SERIE               CHAR(1),
  DEVOLUCAO           CHAR(1),
  APROPRIAR_ICMS_AP   CHAR(1) NOT NULL,
  NATOP               VARCHAR(250),
  CFOP                VARCHAR(5),
  EXIBE_LISTA         CHAR(1),
  CONSTRAINT PK_CLASSIFICACAO PRIMARY KEY (ID)
);

CREATE INDEX IX_PEDIDO_NUM ON PEDIDO (PEDIDO_NUM);
CREATE INDEX IX_PEDIDO_ITENS_PEDIDO ON PEDIDO_ITENS (IDPEDIDO);
CREATE INDEX IX_PEDIDO_FORMAPAG_PEDIDO ON PEDIDO_FORMAPAG (IDPEDIDO);
/* Added for the SAT monitor's recovery: a new session number is checked against the stored ones. */
CREATE INDEX IX_PEDIDO_NUMEROSESSAO ON PEDIDO (NUMEROSESSAO);

/* ------------------------------------------------- products, rates, NCM */

CREATE TABLE PRODUTOS (
  ID                  INTEGER NOT NULL,
  DESCRICAO           VARCHAR(90) NOT NULL,
  REFERENCIA          VARCHAR(20),
  EAN13               VARCHAR(14),
  DUN14               VARCHAR(14),
  GRUPO               INTEGER,
  SUBGRUPO            INTEGER,
  UNIDADE             VARCHAR(3),
  QUANT_CAIXA         DOUBLE PRECISION,
  ALIQUOTA_ICMS       DOUBLE PRECISION,
  ALIQUOTA_IPI        DOUBLE PRECISION,
  ESTOQUE             DOUBLE PRECISION,
  PRECO_COMPRA        DOUBLE PRECISION,
  PRECO_VENDA         DOUBLE PRECISION,
  TIPOPROD            INTEGER,
  PERC_DESC           DOUBLE PRECISION,
  PERC_COM            DOUBLE PRECISION,
  ATIVO               CHAR(1) NOT NULL,
  TIPO_PRODUTO        INTEGER,
  MARGEM_LUCRO        DOUBLE PRECISION,
  CONTROLAR_ESTOQUE   CHAR(1),
  TRIBUTACAO          INTEGER,
  FRACIONADO          CHAR(1),
  CODIGO_NCM          VARCHAR(8) NOT NULL,
  REDUCAO_BASE        DOUBLE PRECISION,
  EDITA_DESC_PED      CHAR(1) NOT NULL,
  MD5REGISTRO         VARCHAR(32),
  GARANTIA            CHAR(1),
  GARANTIA_MESES      INTEGER,
  DATA_ESTOQUE        TIMESTAMP,
  HORA_ESTOQUE        TIMESTAMP,
  COMBUSTIVEL         CHAR(1),
  IPPT                CHAR(1),
  IAT                 CHAR(1),
  MVA                 DOUBLE PRECISION,
  ALIQUOTA_PIS        DOUBLE PRECISION,
  ALIQUOTA_COFINS     DOUBLE PRECISION,
  SINCRONIZADO        CHAR(1),
  EXCECAO_NCM         INTEGER,
  INDICEA             VARCHAR(4),
  CST_INTERNO         VARCHAR(3),
  CFOP_INTERNO        VARCHAR(4),
  BENS_CONSUMO        CHAR(1) NOT NULL,
  PROD_COMPONENTE     CHAR(1) NOT NULL,
  IDPRODPRINCIPAL     INTEGER,
  PROD_FINALIDADE     VARCHAR(250),
  VIDAUTIL_MESES      INTEGER,
  COD_CEST            VARCHAR(7),
  PESAVEL             CHAR(1),
  CST_PIS             CHAR(2),
  CST_COFINS          CHAR(2),
  DT_INI_PROMO        DATE,
  DT_FIM_PROMO        DATE,
  PRECO_PROMOCAO      DOUBLE PRECISION,
  ID_COR              INTEGER,
  ID_TAMANHO          INTEGER,
  PATH_IMAGEM         VARCHAR(512),
  CSOSN_INTERNO       CHAR(3),
  CONSTRAINT PK_PRODUTOS PRIMARY KEY (ID)
);

CREATE INDEX IX_PRODUTOS_EAN13 ON PRODUTOS (EAN13);

CREATE TABLE PRODUTO_ALIQUOTA (
  ID                  INTEGER NOT NULL,
  IDPRODUTO           INTEGER NOT NULL,
  UF                  CHAR(2),
  CST                 VARCHAR(3),
  CFOP                VARCHAR(4),
  ALIQUOTA            DOUBLE PRECISION,
  REDUCAO_BASE        DOUBLE PRECISION,
  CSOSN               CHAR(3),
  CONSTRAINT PK_PRODUTO_ALIQUOTA PRIMARY KEY (ID)
);

CREATE INDEX IX_PRODUTO_ALIQUOTA_PRODUTO ON PRODUTO_ALIQUOTA (IDPRODUTO, UF);

CREATE TABLE NCM (
  CODIGO              VARCHAR(10) NOT NULL,
  EXCECAO             INTEGER NOT NULL,
  TABELA              INTEGER,
  ALIQ_NACIONAL       DOUBLE PRECISION,
  ALIQ_IMPORTACAO     DOUBLE PRECISION,
  DESCRICAO           VARCHAR(2048),
  ALIQ_ESTADUAL       DOUBLE PRECISION,
  ALIQ_MUNICIPAL      DOUBLE PRECISION,
  CONSTRAINT PK_NCM PRIMARY KEY (CODIGO, EXCECAO)
);

CREATE TABLE ESTOQUE (
  ID                  INTEGER NOT NULL,
  IDEMPRESA           INTEGER,
  IDPRODUTO           INTEGER,
  QUANTIDADE          DOUBLE PRECISION,
  MD5REGISTRO         VARCHAR(32),
  ESTOQUE_DIA         DOUBLE PRECISION,
  DATA_ESTOQUE        TIMESTAMP,
  HORA_ESTOQUE        TIMESTAMP,
  CONSTRAINT PK_ESTOQUE PRIMARY KEY (ID)
);

CREATE INDEX IX_ESTOQUE_PRODUTO ON ESTOQUE (IDPRODUTO, IDEMPRESA);

/* Month-end stock closing; a row for a month blocks new sales dated in it. */
CREATE TABLE FECHAMENTO_EST (
  ID                  INTEGER NOT NULL,
  MES                 VARCHAR(2),
  ANO                 VARCHAR(4),
  IDEMPRESA           INTEGER,
  CONSTRAINT PK_FECHAMENTO_EST PRIMARY KEY (ID)
);

/* --------------------------------------- company and configuration */

CREATE TABLE EMPRESA (
  ID                  INTEGER NOT NULL,
  RAZAO_SOCIAL        VARCHAR(50),
  ENDERECO            VARCHAR(30),
  NUMERO              VARCHAR(10),
  COMPLEMENTO         VARCHAR(20),
  BAIRRO              VARCHAR(20),
  CIDADE              VARCHAR(20),
  UF                  CHAR(2),
  CEP                 VARCHAR(10),
  CNPJ_CPF            VARCHAR(20),
  INSCRICAO_RG        VARCHAR(20),
  TELEFONE            VARCHAR(12),
  TELEFAX             VARCHAR(12),
  CONTATO             VARCHAR(50),
  EMAIL               VARCHAR(200),
  SITE                VARCHAR(200),
  INSC_MUNIC          VARCHAR(20),
  FANTASIA            VARCHAR(50),
  COD_MUNICIPIO       VARCHAR(8),
  IDCONTADOR          INTEGER,
  CRT                 INTEGER NOT NULL,
  COD_SUFRAMA         VARCHAR(9),
  CNAE                CHAR(9),
  NIRE                VARCHAR(20),
  NOME_RESP           VARCHAR(40),
  COD_ASSIN           INTEGER NOT NULL,
  CPF_RESP            VARCHAR(18),
  CEP_RESP            VARCHAR(10),
  END_RESP            VARCHAR(40),
  NUM_RESP            VARCHAR(10),
  COMPL_RESP          VARCHAR(20),
  BAIRRO_RESP         VARCHAR(20),
  FONE_RESP           VARCHAR(14),
  FAX_RESP            VARCHAR(14),
  EMAIL_RESP          VARCHAR(100),
  PERFIL_PAFECF       CHAR(1) NOT NULL,
  CRT_ISSQN           INTEGER,
  RATEIO_ISSQN        CHAR(1),
  CONSTRAINT PK_EMPRESA PRIMARY KEY (ID)
);

/* The eight SC_ columns at the end hold the connection of an auxiliary program of the suite. */
CREATE TABLE CONFIG (
  ID_EMPRESA            INTEGER NOT NULL,
  TIPO_EMPRESA          INTEGER,
  TIPO_BUSCA_CLIENTE    INTEGER,
  CONF_LANC_CAIXA       CHAR(1),
  TIPODOC_PADRAO        INTEGER,
  EXIBIR                INTEGER,
  CADASTRAR_CHEQUES     CHAR(1) NOT NULL,
  PATHLOGOMARCA         VARCHAR(200),
  TELAVENDAPADRAO       INTEGER,
  CLIENTE_PADRAO        INTEGER,
  VENDEDOR_PADRAO       INTEGER,
  CLASSIFICA_PADRAO     INTEGER,
  FORMAPAG_PADRAO       INTEGER,
  INDICE_TIJOLO         DOUBLE PRECISION,
  INDICE_ISOPOR         DOUBLE PRECISION,
  GRUPO_PADRAO          INTEGER,
  TIPO_COMISSAO         INTEGER,
  INDICE_OUTROS         DOUBLE PRECISION,
  MARGEM_LUCRO          DOUBLE PRECISION,
  TIPO_CALC_PERC        INTEGER,
  ESTOQUE_NEGATICO      CHAR(1),
  PERMITIRVALORNEGATIVO CHAR(1),
  NUMPED_SEQ            CHAR(1),
  COMISSAO_INTEGRAL_SEG CHAR(1) NOT NULL,
  COMISSAO_INTEGRAL_TER CHAR(1) NOT NULL,
  COMISSAO_INTEGRAL_QUA CHAR(1) NOT NULL,
  COMISSAO_INTEGRAL_QUI CHAR(1) NOT NULL,
  COMISSAO_INTEGRAL_SEX CHAR(1) NOT NULL,
  COMISSAO_INTEGRAL_SAB CHAR(1) NOT NULL,
  COMISSAO_INTEGRAL_DOM CHAR(1) NOT NULL,
  ATUALIZAR_PRECO       CHAR(1),
  CONTROLAR_ESTCOMP     CHAR(1) NOT NULL,
  VERSAO_LAYOUT         VARCHAR(3),
  PERFIL_APRESENTA      VARCHAR(1),
  INDICADOR_ATV         INTEGER,
  COD_PAIS              VARCHAR(5),
  DIAS_AGENDA           INTEGER,
  MODELO_PEDIDO         INTEGER,
  PED_EDITAR_CLI        CHAR(1) NOT NULL,
  EXIBE_IMPOSTO         CHAR(1),
  IMPOSTO_MENSAGEM      CHAR(1),
  COD_RECEITA           VARCHAR(4),
  NFE_FORMA_EMISS       INTEGER,
  NFE_PATH_LOGOMARCA    VARCHAR(256),
  NFE_SALVAR_ARQ        CHAR(1),
  NFE_PATH_CERTF        VARCHAR(256),
  NFE_SERIE_CERTF       VARCHAR(50),
  NFE_SENHA_CERTF       VARCHAR(50),
  NFE_WS_UF             CHAR(2),
  NFE_WS_AMBIENTE       INTEGER,
  NFE_WS_HOST           VARCHAR(50),
  NFE_WS_PORTA          VARCHAR(20),
  NFE_WS_USUARIO        VARCHAR(30),
  NFE_WS_SENHA          VARCHAR(30),
  NFE_WS_VISUALIZAR     CHAR(1),
  NFE_EMAIL_HOST        VARCHAR(50),
  NFE_EMAIL_PORTA       VARCHAR(20),
  NFE_EMAIL_USUARIO     VARCHAR(30),
  NFE_EMAIL_SENHA       VARCHAR(30),
  NFE_PATH_ARQUIVO      VARCHAR(256),
  NFE_VERSAODF          INTEGER NOT NULL,
  NFE_TOKEN             VARCHAR(100),
  NFE_DANFE_PREVIEW     CHAR(1),
  GERENCIAL_NFCE        CHAR(1),
  BLQ_ATV               INTEGER NOT NULL,
  NFE_IDTOKEN           VARCHAR(10),
  NFE_WS_UF_AUX         CHAR(2),
  NFE_USAR_AUX_NFCE     CHAR(1),
  CLASSIFICA_NFCE       INTEGER,
  ABRE_POSTO_AUTO       CHAR(1),
  PATH_ARQ_LOG_SAT      VARCHAR(256),
  NOME_DLL_SAT          VARCHAR(256),
  COD_ATV_SAT           VARCHAR(30),
  COD_UF_SAT            CHAR(2),
  AMBIENTE_SAT          INTEGER,
  SALVAR_CFES           CHAR(1),
  SALVAR_CEF_CANC       CHAR(1),
  SALVAR_ENVIO_SAT      CHAR(1),
  SAT_UTF8              CHAR(1),
  SAT_FORMAT_XML        CHAR(1),
  SAT_PAG_CODIGO        INTEGER,
  SAT_VERSAO            VARCHAR(20),
  SAT_SEPARAR_CNPJ      CHAR(1),
  SAT_SEPARAR_MES       CHAR(1),
  SAT_TIPO_REDE         INTEGER,
  SAT_PROTOCOLO_REDE    INTEGER,
  SAT_WIFI_SSID         VARCHAR(20),
  SAT_WIFI_SEG          INTEGER,
  SAT_WIFI_SENHA        VARCHAR(20),
  SAT_PPPOE_USER        VARCHAR(20),
  SAT_PPPOE_LOGIN       VARCHAR(20),
  SAT_REDE_PROXY        INTEGER,
  SAT_REDE_IP           VARCHAR(15),
  SAT_REDE_PORTA        INTEGER,
  SAT_REDE_USER         VARCHAR(20),
  SAT_REDE_LOGIN        VARCHAR(20),
  SAT_IMP_LARGURA       INTEGER,
  SAT_IMP_TOPO          INTEGER,
  SAT_IMP_FUNDO         INTEGER,
  SAT_IMP_ESQUERDA      INTEGER,
  SAT_IMP_DIREITA       INTEGER,
  SAT_IMP_PREVIEW       CHAR(1),
  SAT_IMP_NOME          VARCHAR(100),
  IPFIX_IP              VARCHAR(15),
  IPFIX_MASK            VARCHAR(20),
  IPFIX_GATEWAY         VARCHAR(20),
  IPFIX_DNS1            VARCHAR(20),
  IPFIX_DNS2            VARCHAR(20),
  SAT_MODELO            INTEGER,
  SAT_IMPRESSORA        INTEGER,
  SAT_POS_MODELO        INTEGER,
  SAT_POS_PAGCODIGO     INTEGER,
  SAT_POS_PORTA         VARCHAR(20),
  SAT_POS_COLUNAS       INTEGER,
  SAT_POS_LINHAS        INTEGER,
  SAT_POS_ESPACO        INTEGER,
  SAT_QRCODE            CHAR(1),
  SAT_IMPUMALINHA       CHAR(1),
  VERIFICA_GTIN         CHAR(1),
  GERAR_GTIN            CHAR(1),
  IMPRESSORA            VARCHAR(30),
  PREVIEW_NFE           CHAR(1),
  EXIBIR_MSG_WS         CHAR(1),
  DESC_MAXIMO           DOUBLE PRECISION,
  SAT_EXT_RESUMIDO      CHAR(1),
  GRADE_PRODUTOS        CHAR(1),
  CLONAR_PRODUTO        CHAR(1),
  ID_CLASS_COMPRA       INTEGER,
  ID_FP_COMPRA          INTEGER,
  ALIQ_ISS              DOUBLE PRECISION,
  NFSE_SENHA            VARCHAR(20),
  NFSE_FRASE            VARCHAR(256),
  SC_PATH_BANCO         VARCHAR(250),
  SC_USUARIO            VARCHAR(30),
  SC_SENHA              VARCHAR(30),
  SC_SERVIDOR           VARCHAR(100),
  SC_PATH_RELATORIOS    VARCHAR(250),
  SC_PORTA              VARCHAR(10),
  SC_VERSAO_SERVIDOR    VARCHAR(20),
  SC_PATH_PROGRAMA      VARCHAR(250),
  CONSTRAINT PK_CONFIG PRIMARY KEY (ID_EMPRESA)
);

CREATE TABLE DADOS_TECNICOS (
  ID                  INTEGER NOT NULL,
  EMPRESA             VARCHAR(100) NOT NULL,
  NR_LAUDO_TECNICO    VARCHAR(50) NOT NULL,
  CNPJ                VARCHAR(36) NOT NULL,
  INSCEST             VARCHAR(40) NOT NULL,
  INSCMUN             VARCHAR(40) NOT NULL,
  DENOMINACAO         VARCHAR(100) NOT NULL,
  PAFECF              VARCHAR(40) NOT NULL,
  VERSAO              VARCHAR(10) NOT NULL,
  MD5                 VARCHAR(64) NOT NULL,
  VERSAO_ERPAFECF     VARCHAR(10) NOT NULL,
  CONTATO             VARCHAR(40) NOT NULL,
  ENDERECO            VARCHAR(200) NOT NULL,
  TELEFONE            VARCHAR(30) NOT NULL,
  MD5REGISTRO         VARCHAR(32),
  NUMSERFAB           VARCHAR(20),
  DATA_ESTOQUE        TIMESTAMP,
  HORA_ESTOQUE        TIMESTAMP,
  CIDADE              VARCHAR(20),
  UF                  CHAR(2),
  CEP                 VARCHAR(10),
  EMAIL               VARCHAR(100),
  SWH_ASSINATURA      VARCHAR(344),
  CONSTRAINT PK_DADOS_TECNICOS PRIMARY KEY (ID)
);

CREATE TABLE CONTROLEDOCECF (
  ID                  INTEGER NOT NULL,
  COO                 INTEGER,
  GNF                 INTEGER,
  GRG                 INTEGER,
  CDC                 INTEGER,
  SIGLA               VARCHAR(2),
  DATA                TIMESTAMP,
  HORA                TIMESTAMP,
  CAIXA               VARCHAR(4),
  IDEMPRESA           INTEGER NOT NULL,
  MD5REGISTRO         VARCHAR(32),
  CONSTRAINT PK_CONTROLEDOCECF PRIMARY KEY (ID)
);

/* Fiscal-printer port of a terminal without ArqVerifica.ini. */
CREATE TABLE CONFIG_PDV (
  ID                  INTEGER NOT NULL,
  PORTA               VARCHAR(20),
  MODELO              INTEGER,
  BAUDRATE            INTEGER,
  DATABITS            INTEGER,
  PARITY              INTEGER,
  STOPBITS            INTEGER,
  HANDSHAKING         INTEGER,
  HARDFLOW            INTEGER,
  SOFTFLOW            INTEGER,
  CONSTRAINT PK_CONFIG_PDV PRIMARY KEY (ID)
);

/* Fuel nozzles; the terminal settings read only how many there are. */
CREATE TABLE BICOS_ABASTEC (
  ID                  INTEGER NOT NULL,
  BICO_CONCENTRADOR   VARCHAR(2),
  CONSTRAINT PK_BICOS_ABASTEC PRIMARY KEY (ID)
);

/* ------------------------------------------- answers of the SAT device */

/*
 * Added for the SAT monitor (additive: no existing column changes). A row exists only while a
 * sale's way through the SAT device is not finished, so that a stop of the monitor can be settled
 * at its next start: ETAPA 'E' session committed in PEDIDO.NUMEROSESSAO and the sale sent, outcome
 * not recorded yet; 'R' authorised, the receipt handed to the printer (never printed again by
 * itself), return file not written yet (MENSAGEM is the device's message for it); 'K' authorised,
 * printed and return file written, but the key or the answer refused by the database: the
 * recovery records them from the device; 'V' issued and recorded whole, only the copy in
 * SAT/CFeVenda failed (the recovery saves it from NFE_XML); 'N' to be sent (again) with a new session: the device never
 * authorised it, answered "try later" (busy, blocked), or it was just stored whole from its
 * hand-off file; 'C' refused for its content (by the device, or stopped before it by the monitor)
 * and waiting for its correction: a hand-off file of the same sale number replaces it, or the
 * technician sends it again (monitor-sat --reenviar); 'I' being stored from its hand-off file
 * (MENSAGEM names the terminal and company), removed by the next start if a stop cut the import
 * short. After a device's answer or a refusal, MENSAGEM is "<return code> <message>". Beside PEDIDO rather than in it, since a column of PEDIDO would enter every header's
 * record digest. `monitor-db-create --atualizar` adds the table and its index to a database made
 * before them; the monitor only checks, at start-up, that they are there.
 */
CREATE TABLE PEDIDO_SAT (
  IDPEDIDO            INTEGER NOT NULL,
  ETAPA               CHAR(1) NOT NULL,
  MENSAGEM            VARCHAR(250),
  DATA_HORA           TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_PEDIDO_SAT PRIMARY KEY (IDPEDIDO)
);

/* The cycle and the recovery look for the sales of one stage (to send again, being imported). */
CREATE INDEX IX_PEDIDO_SAT_ETAPA ON PEDIDO_SAT (ETAPA);

/*
 * Added for the SAT monitor: one monitor per terminal (company + CAIXA). The monitor that serves a
 * terminal keeps its row of MONITOR_CAIXA updated in a transaction it leaves open (renewed once a
 * minute) on an attachment of its own: a second monitor for the same terminal meets the row's lock
 * and stays away; the server ends the transaction, and frees the terminal, when the holder's process
 * or connection dies. MONITOR_CAIXA_DONO says who holds it (machine, process, attachment, since when),
 * committed by the holder once it has the lock, for the message of the monitor turned away. Added
 * to an older database by `monitor-db-create --atualizar`.
 */
CREATE TABLE MONITOR_CAIXA (
  IDEMPRESA           INTEGER NOT NULL,
  CAIXA               VARCHAR(4) NOT NULL,
  RENOVADO            TIMESTAMP,
  CONSTRAINT PK_MONITOR_CAIXA PRIMARY KEY (IDEMPRESA, CAIXA)
);

CREATE TABLE MONITOR_CAIXA_DONO (
  IDEMPRESA           INTEGER NOT NULL,
  CAIXA               VARCHAR(4) NOT NULL,
  MAQUINA             VARCHAR(100),
  PROCESSO            INTEGER,
  CONEXAO             BIGINT,
  DESDE               TIMESTAMP,
  CONSTRAINT PK_MONITOR_CAIXA_DONO PRIMARY KEY (IDEMPRESA, CAIXA)
);

/* One row per coupon key: the device's answer as it came, kept for reprints and audits. */
CREATE TABLE NFE_XML (
  CHAVE               VARCHAR(100) NOT NULL,
  USUARIO             VARCHAR(50),
  ARQUIVO             BLOB SUB_TYPE TEXT CHARACTER SET UTF8,
  DATA_HORA           TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_NFE_XML PRIMARY KEY (CHAVE)
);

SET TERM ^ ;

/* Insert or replace: a resent answer for the same key overwrites the earlier one. */
CREATE OR ALTER PROCEDURE NFE_XML_IU (
  CHAVE   VARCHAR(100),
  USUARIO VARCHAR(50),
  ARQUIVO BLOB SUB_TYPE TEXT CHARACTER SET UTF8)
AS
BEGIN
  UPDATE OR INSERT INTO NFE_XML (CHAVE, USUARIO, ARQUIVO, DATA_HORA)
    VALUES (:CHAVE, :USUARIO, :ARQUIVO, CURRENT_TIMESTAMP)
    MATCHING (CHAVE);
END^

SET TERM ; ^

/* ------------------------------------------------------------ generators */

CREATE GENERATOR PEDIDO_ID;
CREATE GENERATOR PEDIDO_ITENS_ID;
CREATE GENERATOR PEDIDO_FORMAPAG_ID;
CREATE GENERATOR FORMA_PAGTO_ID;
CREATE GENERATOR CLASSIFICACAO_ID;
CREATE GENERATOR PRODUTOS_ID;
CREATE GENERATOR PRODUTO_ALIQUOTA_ID;
CREATE GENERATOR EMPRESA_ID;
CREATE GENERATOR DADOS_TECNICOS_ID;
CREATE GENERATOR CONTROLEDOCECF_ID;
CREATE GENERATOR ESTOQUE_ID;
CREATE GENERATOR FECHAMENTO_EST_ID;
CREATE GENERATOR CONFIG_PDV_ID;
CREATE GENERATOR BICOS_ABASTEC_ID;
/* Numbering of pre-sales and DAVs. */
CREATE GENERATOR NUMPV_ID;
CREATE GENERATOR NUMDAV_ID;
