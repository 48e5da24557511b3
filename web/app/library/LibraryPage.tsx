export function LibraryPage() {
  return (
    <main id="main" className="page">
      <h1>My Studio</h1>
      <p>Your library is empty.</p>
    </main>
  );
}
