/*
 * Holds the fixed table of local services, built on the first call and handed out by reference, so
 * the reference stays valid until the program ends.
 */
#include "services/LocalServices.h"

const std::array<TLocalService, 3>& LocalServices()
{
    // The rows must stay in the order of TLocalServiceIndex: lsZemmet is 0, lsQServer 1 and
    // lsKelso 2.
    static const std::array<TLocalService, 3> services{{
        {L"NorvikZemmet", L"SYSTEM\\CurrentControlSet\\Services\\NORVIKZemmet",
         L"Zemmet\\NorvikZemmetService.exe", L"ZemmetCheckniAZastavLokalniService",
         L"ZemmetCheckniASpustLokalniService"},
        {L"NORVIKQuilloServer", L"SYSTEM\\CurrentControlSet\\Services\\NORVIKQuilloServer",
         L"Zemmet\\NORVIKDispatcher.exe", L"qServerCheckniAZastavLokalniService",
         L"qServerCheckniASpustLokalniService"},
        {L"KVRN.Quillo.KelsoAgent.Service", L"SYSTEM\\CurrentControlSet\\Services\\KVRN.Quillo.KelsoAgent.Service",
         L"Zemmet\\agent\\.ServiceWrapper\\KVRN.Quillo.KelsoAgent.ServiceWrapper.exe",
         L"KelsoCheckniAZastavLokalniService", L"KelsoCheckniASpustLokalniService"},
    }};
    return services;
}
