// Root of the framework's polymorphic objects (hint payloads, command targets).
#pragma once

class CObject {
public:
    virtual ~CObject() = default;
};
