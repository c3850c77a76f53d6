/* Vapcore flat interface: the engine's relations on plain doubles.
 *
 * Every V_ function evaluates one relation on the library's shared engine
 * object in MKS units (pressures in mmHg, enthalpies in kcal/kg; degC, %,
 * kg/kg' and m3/kg elsewhere) and returns the result, or exactly 0.0 when
 * the relation fails. Usable from C, C++ and foreign-function interfaces.
 */
#ifndef VAPCORE_H
#define VAPCORE_H

#ifdef __cplusplus
extern "C" {
#endif

/* VAPCORE_CALL is the calling convention of every V_ function: on 32-bit
 * Windows the standard one, in which the called function removes its
 * arguments (what spreadsheets' Declare statements expect); elsewhere the
 * platform's only one. Vapcore.dll exports the functions under their bare
 * names (Vapcore.def). */
#if defined(_WIN32)
#include <windows.h>
#include <oleauto.h>
#define VAPCORE_C_API
#define VAPCORE_CALL __stdcall
#else
#if defined(VAPCORE_BUILDING_LIBRARY)
#define VAPCORE_C_API __attribute__((visibility("default")))
#else
#define VAPCORE_C_API
#endif
#define VAPCORE_CALL

/* A counted single-byte string: a 32-bit byte count stands just before the
 * first character and the text is followed by a terminating zero. The
 * caller owns it and releases it with SysFreeString. */
#ifndef VAPCORE_BSTR_DEFINED
#define VAPCORE_BSTR_DEFINED
typedef char* BSTR;
#endif
#endif

VAPCORE_C_API double VAPCORE_CALL V_DB2PWS(double DB);
VAPCORE_C_API double VAPCORE_CALL V_PW2AH(double PW);
VAPCORE_C_API double VAPCORE_CALL V_ENDB2AH(double EN, double DB);
VAPCORE_C_API double VAPCORE_CALL V_DBWB2AH(double DB, double WB);
VAPCORE_C_API double VAPCORE_CALL V_DBSV2AH(double DB, double SV);
VAPCORE_C_API double VAPCORE_CALL V_SVWB2AH(double SV, double WB);
VAPCORE_C_API double VAPCORE_CALL V_DBRH2AH(double DB, double RH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2EN(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2WB(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2SV(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_WBAH2DB(double WB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_SVAH2DB(double SV, double AH);
VAPCORE_C_API double VAPCORE_CALL V_ENAH2DB(double EN, double AH);
VAPCORE_C_API double VAPCORE_CALL V_RHAH2DB(double RH, double AH);
VAPCORE_C_API double VAPCORE_CALL V_RHEN2DB(double RH, double EN);
VAPCORE_C_API double VAPCORE_CALL V_RHWB2DB(double RH, double WB);
VAPCORE_C_API double VAPCORE_CALL V_RHSV2DB(double RH, double SV);
VAPCORE_C_API double VAPCORE_CALL V_SVEN2DB(double SV, double EN);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2RH(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_DBAH2RV(double DB, double AH);
VAPCORE_C_API double VAPCORE_CALL V_AH2DP(double AH);

/* The library's file version ("1.5.0.19") as a counted string, or null when
 * the library's file or its version resource cannot be read. */
VAPCORE_C_API BSTR VAPCORE_CALL V_Ver(void);

/* On Windows the string is the system's BSTR (oleaut32: SysFreeString,
 * SysStringByteLen) holding the version's single-byte characters. */
#if !defined(_WIN32)
/* Releases a string returned by V_Ver; null is accepted. */
VAPCORE_C_API void SysFreeString(BSTR text);
/* The byte count of a counted string; 0 for null. */
VAPCORE_C_API unsigned int SysStringByteLen(BSTR text);
#endif

#ifdef __cplusplus
}
#endif

#endif /* VAPCORE_H */
