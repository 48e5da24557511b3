import { BrowserRouter, Navigate, Route, Routes } from 'react-router';
import { LibraryPage } from './library/LibraryPage';

export function App() {
  return (
    <BrowserRouter>
      <Routes>
        <Route path="/" element={<Navigate to="/library" replace />} />
        <Route path="/library" element={<LibraryPage />} />
        <Route path="*" element={<LibraryPage />} />
      </Routes>
    </BrowserRouter>
  );
}
