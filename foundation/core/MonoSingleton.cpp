/*
 * Turns a slash-separated scene path into a game object, creating missing segments when asked. The
 * string form splits the path, and the recursive form resolves one segment per call, passing each
 * object down as the parent of the next.
 */
#include "foundation/core/MonoSingleton.h"

namespace Kestrel::Core {

engine::GameObject* MonoSingletonCreator::FindSceneObject(const std::string& path, bool build, bool dontDestroy) {
    if (path.empty()) return nullptr;
    std::vector<std::string> subPath;
    size_t start = 0;
    for (;;) {
        // "K_SDK/TimeMgr" gives two segments. Empty pieces are kept, so "a//b" gives three, the
        // middle one empty.
        size_t slash = path.find('/', start);
        subPath.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return FindSceneObject(nullptr, subPath, 0, build, dontDestroy);
}

engine::GameObject* MonoSingletonCreator::FindSceneObject(engine::GameObject* root,
                                                          const std::vector<std::string>& subPath, size_t index,
                                                          bool build, bool dontDestroy) {
    if (index >= subPath.size()) return nullptr;
    const std::string& name = subPath[index];
    // Only the first segment is looked up scene-wide; later ones must be children of the object
    // just resolved.
    engine::GameObject* client = root ? root->FindChild(name) : engine::GameObject::Find(name);
    if (!client && build) {
        client = engine::GameObject::Create(name, root);
        // Only a newly made first segment is kept across loads; deeper ones live under it.
        if (index == 0 && dontDestroy) engine::GameObject::DontDestroyOnLoad(client);
    }
    if (!client) return nullptr;
    if (index + 1 == subPath.size()) return client;
    return FindSceneObject(client, subPath, index + 1, build, dontDestroy);
}

}  // namespace Kestrel::Core
