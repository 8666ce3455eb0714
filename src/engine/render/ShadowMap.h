#pragma once
// The torch's one shadow map: a square depth texture seen from the torch along its beam, sampled
// with the hardware's depth comparison (a 2x2 filtered edge).
class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ok() const { return ok_; }
    int size() const { return size_; }
    unsigned texture() const { return depth_; }
    // Binds the map as the target and clears it.
    void Begin();

private:
    int size_;
    unsigned fbo_ = 0, depth_ = 0;
    bool ok_ = false;
};
