/*
 * Builds one registry per kind of nested object, which stream readers such as the one for
 * GateBitProp use to create objects by class name.
 */
#include "analysis/gates/gate_classes.h"

#include "analysis/gates/gate.h"
#include "analysis/gates/marker_gate_link.h"
#include "analysis/gates/quad_gate_link.h"

const TClassRegistry &GateLinkDataClasses()
{
    // Built on the first call and only once, even if several threads make that call together.
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        r.Register<TMarkerGateLink>(QStringLiteral("TMarkerGateLink"));
        r.Register<tQuadGateLink>(QStringLiteral("tQuadGateLink"));
        return r;
    }();
    return registry;
}

const TClassRegistry &GateRasterClasses()
{
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        r.Register<Tgatebits>(QStringLiteral("Tgatebits"));
        return r;
    }();
    return registry;
}

const TClassRegistry &GateClasses()
{
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        r.Register<Tgate>(QStringLiteral("Tgate"));
        return r;
    }();
    return registry;
}
