/*
 * Maps an integer to an installation kind by listing the accepted values one by one.
 */
#include "setupdat/TypeInstall.h"

TTypeInstall TypeInstallFromInteger(int Typ)
{
    switch (Typ) {
    case tiFennaUpdate: return tiFennaUpdate;
    case tiPradel: return tiPradel;
    case tiPradelUpdate: return tiPradelUpdate;
    case tiNorvikDemo: return tiNorvikDemo;
    default: return tiFenna;
    }
}
